#include "QELRemote/SelfTest/Phases.h"
#include "RemoteCore/Transport/SocketError.h"

namespace qel::selfTest {
namespace {

/// Restarts the host; the controller must find its way back by itself.
class ReconnectPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    report("reconnect test: stopping host");
    run_.host->stop();
    after(1200ms, [this] { restartHost(true); });
    poll();
  }

  void clientDidFail(const std::string& reason) override {
    report("(expected during reconnect): {}", reason);
  }

 private:
  void restartHost(bool isFirstAttempt) {
    try {
      run_.host->start();
    } catch (const SocketError& error) {
      if (!isFirstAttempt) return;
      report("restart host failed: {}({})", error.kind(), quotedLiteral(error.detail()));
      after(800ms, [this] { restartHost(false); });
    }
  }

  void poll() {
    if (std::holds_alternative<clientState::Connected>(run_.client->state()) &&
        run_.formatsReceived > formatsBefore_ && run_.decodedFrames > framesBefore_ + 15) {
      report("reconnect successful");
      return run_.endPhase();
    }
    if (Clock::now() > deadline_) return run_.fail("断线自动重连超时（未恢复到可解码状态）");
    after(500ms, [this] { poll(); });
  }

  const std::int64_t formatsBefore_ = run_.formatsReceived;
  const std::int64_t framesBefore_ = run_.decodedFrames;
  const Instant deadline_ = Clock::now() + 15s;
};

}  // namespace

std::shared_ptr<Phase> reconnectPhase(Run& run) {
  return std::make_shared<ReconnectPhase>(run);
}

}  // namespace qel::selfTest
