#pragma once

#include <vector>

#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// A listening socket for one run of the host. Every operation may be called from any thread.
class TCPServer : public std::enable_shared_from_this<TCPServer> {
 public:
  /// While this many of its connections are alive, further peers wait in the backlog. Each costs a thread and
  /// four descriptors, and strangers can connect faster than a busy owner turns them away.
  static constexpr int maxConnections = 48;

  /// Listens at once, on a port of the system's choice for 0. Throws SocketError.
  explicit TCPServer(std::uint16_t port);

  // Set before `start()`; called on the server's queue, where they must not wait on another queue.
  /// The connection is not started.
  std::function<void(std::shared_ptr<TCPConnection>)> onAccept;
  std::function<void(const std::string&)> onError;

  void start();
  /// The port is free when this returns, so that a new server can follow at once.
  void stop();

  std::uint16_t port() const { return port_; }

 private:
  void watch();
  void acceptWaitingPeers();
  void pause();
  void backOff(const std::string& reason);

  Descriptor listenFD_;
  const std::uint16_t port_;
  const SerialQueue queue_;
  QueueSource source_;
  std::vector<std::weak_ptr<TCPConnection>> accepted_;
};

}  // namespace qel
