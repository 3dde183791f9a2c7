#include "QELRemote/SelfTest/Phases.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel::selfTest {
namespace {

/// Connects, and waits until pictures flow.
class VideoWarmupPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    after(600ms, [this] {
      const auto address = testHostAddress();
      report("connecting to {}", address);
      run_.client->connect(address, run_.host->currentPassword(), Ports::control, Ports::file);
    });
  }

  void didReceiveVideoFormat() override {
    if (run_.decodedFrames > 0) run_.endPhase();
  }

  void didDecodeFrame() override {
    if (run_.decodedFrames == 1) report("first decoded frame OK");
    if (run_.decodedFrames >= 30 && run_.formatsReceived > 0) run_.endPhase();
  }
};

}  // namespace

std::shared_ptr<Phase> videoWarmupPhase(Run& run) {
  return std::make_shared<VideoWarmupPhase>(run);
}

}  // namespace qel::selfTest
