#pragma once

#include <gmock/gmock.h>

#include "RemoteCore/Client/ClientService.h"
#include "RemoteCore/Transport/TCPServer.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "RemoteCore/Wire/Payloads.h"
#include "Support/ClientRecorder.h"
#include "Support/ScriptedPeer.h"

namespace qel::test {

/// A port of a hand-driven host.
class Listener {
 public:
  Listener();
  ~Listener() { server_->stop(); }

  std::uint16_t port() const { return server_->port(); }
  std::size_t waiting() const { return arrivals_->size(); }
  /// Waits for the next connection. Throws when none comes.
  std::unique_ptr<ScriptedPeer> accept();

 private:
  using Arrivals = std::deque<std::shared_ptr<TCPConnection>>;

  const std::shared_ptr<TCPServer> server_ = std::make_shared<TCPServer>(0);
  const std::shared_ptr<Arrivals> arrivals_ = std::make_shared<Arrivals>();
};

/// A real client service, and a host whose every message the test writes.
class ClientFixture : public testing::Test {
 protected:
  static constexpr auto code = "ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2";
  static constexpr std::uint64_t videoToken = 22, audioToken = 33, fileToken = 44;

  static AuthChallenge challenge() { return {Bytes(AuthChallenge::saltSize, 7), "challenger"}; }
  static AuthAcceptance acceptance(const std::string& hostCode = code, bool clipboardEnabled = true);

  ~ClientFixture() override;

  /// Makes the service on first use, with `timeouts`.
  void connect(bool autoReconnect = true);
  /// Takes the next control connection and its hello.
  void awaitHello();
  /// Plays the host's side of a handshake that the service has begun, or will begin by itself.
  void admit(const AuthAcceptance& result = acceptance());
  void logIn();
  void confirmFileConnection();
  /// Returns once the service has handled and reported all that was sent on the control connection.
  void settle();

  /// Nothing times out unless the test asks for it.
  ClientTimeouts timeouts{.handshake = 1h,
                          .tick = 20ms,
                          .outage = 1h,
                          .heartbeat = 1h,
                          .backOffUnit = 5ms,
                          .fileConfirmation = 1h};
  Listener controlPort;
  Listener filePort;
  std::unique_ptr<ScriptedPeer> control;
  std::unique_ptr<ScriptedPeer> file;
  Hello hello;
  const std::shared_ptr<ClientRecorder> seen = std::make_shared<ClientRecorder>();
  std::shared_ptr<ClientService> client;
};

}  // namespace qel::test
