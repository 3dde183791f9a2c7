/*
 * Checks that the host stops judging connection codes after repeated failures. The phase
 * disconnects the client and then opens one raw loopback connection after another, each of which
 * says hello, answers the challenge with a wrong proof and ends with a reason. Callbacks and
 * timers carry the number of their attempt, so late ones from an ended attempt are ignored.
 */
#include "QELRemote/SelfTest/Phases.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Transport/TCPClient.h"
#include "RemoteCore/Wire/ByteIO.h"
#include "RemoteCore/Wire/Payloads.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel::selfTest {
namespace {

constexpr int allowedFailures = 8;

std::string refusalReason(ByteSpan authResult) {
  ByteReader reader(authResult);
  const auto accepted = reader.u8();
  // Neither this text nor the one for an accepted proof contains a phrase that conclude looks for,
  // so both fail the phase.
  if (!accepted) return "无效响应";
  return *accepted ? "意外认证成功" : reader.string(512).value_or("无原因");
}

/// Offers wrong proofs on raw connections until the host must refuse to listen.
class AuthThrottlePhase final : public Phase {
 public:
  using Phase::Phase;

  ~AuthThrottlePhase() override { closeConnection(); }

  void begin() override {
    report("auth throttle test: disconnecting client");
    run_.client->disconnect();
    after(600ms, [this] { probe(1); });
  }

 private:
  void probe(int attempt) {
    // This timer is not cancelled when the attempt ends sooner; conclude drops it by its number.
    after(3s, [=, this] { conclude(attempt, "探测超时"); });
    try {
      connection_ = TCPClient::connect(loopbackAddress, Ports::control, 5s);
    } catch (const SocketError& error) {
      return conclude(attempt, std::string("连接失败：") + error.what());
    }
    startMessaging(
        connection_, mainQueue(),
        {.onMessage = weakly(this, [=, this](const Message& message) { handle(attempt, message); }),
         .onClose = weakly(this, [=, this](const auto&) { conclude(attempt, "连接关闭"); })});
    sendMessage(*connection_, MessageType::hello,
                Hello{.name = "auth-probe", .videoPort = 50000, .audioPort = 50001}.encode());
  }

  void handle(int attempt, const Message& message) {
    if (attempt <= concludedAttempts_) return;
    if (message.type == MessageType::authChallenge)
      sendMessage(*connection_, MessageType::authResponse, Bytes(32));
    if (message.type == MessageType::authResult) conclude(attempt, refusalReason(message.payload));
  }

  /// Only the first outcome of an attempt counts.
  void conclude(int attempt, const std::string& text) {
    if (attempt <= concludedAttempts_) return;
    // Marked before the connection is closed, so that an onClose caused by our own closing is not
    // taken for another outcome.
    concludedAttempts_ = attempt;
    closeConnection();
    report("auth probe #{}: {}", attempt, text);
    const bool isLast = attempt > allowedFailures;
    // Attempts 1 to 8 must be refused for a wrong code, and attempt 9 for trying too often. The
    // host's wording is compared, so a change to it has to be made here too. One mismatch keeps
    // the result false to the end.
    hasPassed_ &= text.find(isLast ? "尝试过于频繁" : "连接码错误") != std::string::npos;
    if (!isLast) return after(100ms, [=, this] { probe(attempt + 1); });

    run_.findings.throttleOK = hasPassed_;
    report("auth throttle -> {}", outcome(hasPassed_));
    run_.endPhase();
  }

  void closeConnection() {
    // The member is emptied before the call, so closing a second time, as the destructor may do,
    // finds null and does nothing.
    if (const auto connection = std::exchange(connection_, nullptr)) connection->close();
  }

  std::shared_ptr<TCPConnection> connection_;
  int concludedAttempts_ = 0;
  bool hasPassed_ = true;
};

}  // namespace

std::shared_ptr<Phase> authThrottlePhase(Run& run) {
  return std::make_shared<AuthThrottlePhase>(run);
}

}  // namespace qel::selfTest
