#pragma once

#include <functional>
#include <memory>
#include <string>

#include "RemoteCore/Client/ClientContext.h"
#include "RemoteCore/Client/ClientHandshake.h"
#include "RemoteCore/Client/Heartbeat.h"
#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// Why an attempt or a session is over.
struct ConnectionFailure {
  std::string reason;
  /// True for trouble with the network; false when the host would only say the same again.
  bool isWorthRetrying = false;
};

/// One control connection: opens it, logs in, and watches that the host stays alive.
///
/// Make it with std::make_shared; it lives on the control queue. Dropping it closes the connection.
class ControlConnection : public std::enable_shared_from_this<ControlConnection> {
 public:
  struct Events {
    std::function<void(const std::string& hostName)> onChallenged;
    std::function<void(const AuthAcceptance&)> onAccepted;
    /// Only after the acceptance.
    std::function<void(const Message&)> onMessage;
    /// The host is heard again after an outage.
    std::function<void()> onResumed;
    /// The owner must drop the connection.
    std::function<void(const ConnectionFailure&)> onFailed;
  };

  ControlConnection(ClientContext context, const ClientTarget& target, Events events);
  ~ControlConnection();

  void open(const Hello& hello);
  /// Does nothing while there is no socket yet.
  void send(MessageType type, ByteSpan payload);

  /// Null until the host has been reached.
  const std::shared_ptr<TCPConnection>& socket() const { return socket_; }
  double rttMs() const { return heartbeat_.rttMs(); }

 private:
  void adopt(std::shared_ptr<TCPConnection> socket, const Hello& hello);
  void receive(const Message& message);
  void proceed(const ClientHandshake::Challenged& challenge);
  void proceed(const AuthAcceptance& acceptance);
  void proceed(const ClientHandshake::Failed& failure);
  void ping();
  void lose(const TCPConnection::CloseReason& reason);

  const ClientContext context_;
  const ClientTarget target_;
  const Events events_;
  std::shared_ptr<TCPConnection> socket_;
  ClientHandshake handshake_;
  Heartbeat heartbeat_;
  bool isAuthenticated_ = false;
  QueueSource handshakeTimer_;
  QueueSource pingTimer_;
};

}  // namespace qel
