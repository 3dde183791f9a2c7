/*
 * Has a separate process play sounds, adds up the audio statistics for 3.8 seconds, and passes if
 * packets arrived and frames were played in that time.
 */
#include <QProcess>

#include "QELRemote/SelfTest/Phases.h"

namespace qel::selfTest {
namespace {

// From another process, since our own sound is never captured.
constexpr auto playAlerts =
    "for i in 1 2 3; do paplay /usr/share/sounds/freedesktop/stereo/complete.oga; done";

class AudioPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    report("begin audio phase, phaseFrames={} formatSeen={}", run_.phaseFrames(), run_.formatSeenInPhase());
    QProcess::startDetached("/bin/sh", {"-c", playAlerts});
    after(3800ms, [this] {
      run_.findings.audioOK = packets_ > 0 && playedFrames_ > 0;
      report("audio packets: {:.0f}, rendered frames: {:.0f} -> {}", packets_, playedFrames_,
             outcome(run_.findings.audioOK));
      run_.endPhase();
    });
  }

  void didUpdateStats(const ClientStats& stats) override {
    // The statistics are rates per second, so the sums are totals only as far as reports come once
    // a second. The verdict needs no more than both being above zero.
    packets_ += stats.audioPacketsPerSecond;
    playedFrames_ += stats.audioPlayedFramesPerSecond;
  }

 private:
  double packets_ = 0;
  double playedFrames_ = 0;
};

}  // namespace

std::shared_ptr<Phase> audioPhase(Run& run) {
  return std::make_shared<AudioPhase>(run);
}

}  // namespace qel::selfTest
