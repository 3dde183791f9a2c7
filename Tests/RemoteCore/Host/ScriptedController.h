#pragma once

#include <arpa/inet.h>

#include "RemoteCore/Transport/Socket.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "RemoteCore/Wire/PacketHeaders.h"
#include "RemoteCore/Wire/Payloads.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"
#include "Support/HostFixture.h"
#include "Support/ScriptedPeer.h"

namespace qel::test {

/// Connects to the host from one of the loopback addresses.
inline std::shared_ptr<TCPConnection> dial(std::uint16_t port, const std::string& from = "127.0.0.1") {
  Descriptor fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  const auto local = UDPChannel::address(from, 0).value();
  const auto remote = UDPChannel::address("127.0.0.1", port).value();
  EXPECT_EQ(bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
    EXPECT_TRUE(errno == EINPROGRESS && Socket::waitWritable(fd, Clock::now() + 30s));
  }
  return std::make_shared<TCPConnection>(std::move(fd), "127.0.0.1", port, "test.peer");
}

/// A port that keeps the header of every datagram.
template <class Header>
class DatagramSink {
 public:
  DatagramSink() {
    channel_->startReceiving(mainQueue(), [headers = headers_](ByteSpan datagram) {
      headers->push_back(Header::decode(datagram).value().first);
    });
  }
  ~DatagramSink() { channel_->close(); }

  std::uint16_t port() const { return channel_->localPort(); }
  std::vector<Header>& headers() { return *headers_; }
  [[nodiscard]] bool waitForAny() {
    return waitUntil([this] { return !headers_->empty(); });
  }

 private:
  const std::shared_ptr<UDPChannel> channel_ = std::make_shared<UDPChannel>(0, 4 << 20);
  const std::shared_ptr<std::vector<Header>> headers_ = std::make_shared<std::vector<Header>>();
};

/// A controller that does only what the test tells it to.
class ScriptedController : public ScriptedPeer {
 public:
  explicit ScriptedController(const std::string& address = "127.0.0.1")
      : ScriptedPeer(dial(Ports::control, address)) {}

  /// False when no challenge came.
  [[nodiscard]] bool greet(std::uint16_t version = 2, const std::string& name = "Tester") {
    send(MessageType::hello, Hello{version, name, video.port(), audio.port()}.encode());
    const auto payload = take(MessageType::authChallenge);
    if (payload) challenge = AuthChallenge::decode(*payload).value();
    return payload.has_value();
  }

  void respond(const std::string& code) { send(MessageType::authResponse, Auth::hmac(code, challenge.salt)); }

  [[nodiscard]] bool logIn(const std::string& code, std::uint16_t version = 2,
                           const std::string& name = "Tester") {
    if (!greet(version, name)) return false;
    respond(code);
    const auto accepted = AuthAcceptance::decode(take(MessageType::authResult).value_or(Bytes()));
    if (accepted) acceptance = *accepted;
    return accepted.has_value();
  }

  /// The reason for which the host refused and then hung up; empty when it did not do both.
  std::string refusal() {
    const auto refused = AuthRefusal::decode(take(MessageType::authResult).value_or(Bytes{1}));
    return refused && waitUntilClosed() ? refused->reason : "";
  }

  /// Once it is true, the host has dealt with everything sent before.
  [[nodiscard]] bool ping() {
    const auto payload = PingPayload::encode(uptimeMicros());
    send(MessageType::ping, payload);
    return take(MessageType::pong) == payload;
  }

  [[nodiscard]] bool acceptFormat() {
    if (!take(MessageType::videoFormat)) return false;
    send(MessageType::videoReady);
    return true;
  }

  std::optional<std::string> notice() {
    return NoticePayload::decode(take(MessageType::notice).value_or(Bytes()));
  }

  /// Null when the host hung up in place of confirming it.
  static std::unique_ptr<ScriptedPeer> openFileConnection(std::uint64_t token,
                                                          const std::string& from = "127.0.0.1") {
    auto peer = std::make_unique<ScriptedPeer>(dial(Ports::file, from));
    peer->send(MessageType::fileHello, FileHelloPayload::encode(token));
    return peer->take(MessageType::fileReady) ? std::move(peer) : nullptr;
  }
  std::unique_ptr<ScriptedPeer> openFileConnection() {
    return openFileConnection(acceptance.streams->fileToken);
  }

  DatagramSink<VideoPacketHeader> video;
  DatagramSink<AudioPacketHeader> audio;
  AuthChallenge challenge;
  AuthAcceptance acceptance;
};

/// A host with a scripted controller logged in.
class ControlledHost : public HostFixture {
 protected:
  [[nodiscard]] bool logIn() {
    if (!host) startHost();
    return controller.emplace().logIn(testCode);
  }

  std::optional<ScriptedController> controller;
};

}  // namespace qel::test
