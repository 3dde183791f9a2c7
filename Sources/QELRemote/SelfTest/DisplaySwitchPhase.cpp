/*
 * Switches displays from both ends of a running connection. The controller asks for another
 * display, the video format that follows makes the host switch again, and decoded frames end the
 * phase once enough have come. With only one display the phase is marked as skipped, and after 8
 * seconds it ends in any case.
 */
#include "QELRemote/SelfTest/Phases.h"

namespace qel::selfTest {
namespace {

/// The controller chooses another display; once that shows, the host chooses the first one again.
class DisplaySwitchPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    auto current = run_.client->activeDisplayID();
    // While no active display is known, the first one listed is taken for it, so the phase fails
    // only if the list is empty too.
    if (const auto displays = run_.client->displays(); !current && !displays.empty())
      current = displays[0].id;
    if (!current) return run_.fail("没有可切换的显示器");

    const auto other = displayOtherThan(*current);
    if (!other) {
      run_.findings.displaySwitchSkipped = true;
      report("display switch SKIP: only one physical display; start audio phase");
      return run_.endPhase();
    }
    // Both counts are taken before the switch is requested, so that frames and formats it brings
    // are not part of them.
    run_.framesBeforeSwitch = run_.decodedFrames;
    run_.formatsBeforeSwitch = run_.formatsReceived;
    report("begin display switch {} -> {}", *current, *other);
    run_.client->selectDisplay(*other);
    after(8s, [this] {
      report("phase1 fallback: advancing to audio");
      run_.endPhase();
    });
  }

  void didReceiveVideoFormat() override {
    const auto current = run_.client->activeDisplayID();
    const auto other = current ? displayOtherThan(*current) : std::nullopt;
    // Only the first usable format makes the host switch. A format that comes while no other
    // display is known returns before the exchange and doesn't use up that one chance. With
    // displays 1 and 2, the controller goes from 1 to 2 and the host back to 1.
    if (!other || std::exchange(hasHostSwitched_, true)) return;
    report("host-initiated display switch {} -> {}", *current, *other);
    run_.host->selectDisplay(*other);
    run_.host->refreshDisplays();
  }

  void didDecodeFrame() override {
    if (run_.phaseFrames() >= 20 && run_.formatSeenInPhase()) run_.endPhase();
  }

 private:
  std::optional<std::uint32_t> displayOtherThan(std::uint32_t id) const {
    for (const auto& display : run_.client->displays()) {
      if (display.id != id) return display.id;
    }
    return std::nullopt;
  }

  bool hasHostSwitched_ = false;
};

}  // namespace

std::shared_ptr<Phase> displaySwitchPhase(Run& run) {
  return std::make_shared<DisplaySwitchPhase>(run);
}

}  // namespace qel::selfTest
