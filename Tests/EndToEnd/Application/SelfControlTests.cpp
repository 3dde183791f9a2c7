#include "EndToEnd/Application/TwoMachines.h"
#include "Platform/Pointer.h"
#include "Support/PhysicalMouse.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr QPoint selfControlButton(885, 110);

/// One program that is connected to itself and has taken the mouse, and an application that records input.
class SelfControlTest : public testing::Test {
 protected:
  void start(const std::string& variables = "") {
    ASSERT_NO_FATAL_FAILURE(
        machine.launch("--auto-host " + connectArguments, variables + " QEL_PASSWORD=" + connectionCode));
    ASSERT_TRUE(machine.logs("视频格式"));
    ASSERT_TRUE(waitUntil([&] {
      machine.click(selfControlButton);
      return waitUntil([&] { return mouse.isTaken(); }, 5s);
    }));
    ASSERT_TRUE(waitUntil([&] { return shows("本机自控") && !shows("QEL 远程"); }));
    recorder.emplace();
  }

  bool shows(const std::string& title) const {
    return machine.shell("xwininfo -name '" + title + "' 2>&1 | grep -q IsViewable").status == 0;
  }

  bool givesTheMouseBack() {
    if (!waitUntil([&] { return !mouse.isTaken() && !shows("本机自控"); })) return false;
    warpPointer({30, 900});
    mouse.click(2);
    return recorder->waitFor("up 2 30,900");
  }

  Machine machine;
  PhysicalMouse mouse;
  std::optional<InputRecorder> recorder;
};

TEST_F(SelfControlTest, TheMouseWorksThroughTheHostUntilTheHotkey) {
  ASSERT_NO_FATAL_FAILURE(start());
  // Far out onto the second monitor and over the top, which ends in the main one's corner.
  const auto moves = [&](int dx, int dy, const std::string& place) {
    mouse.moveBy(dx, dy);
    return waitUntil([&] { return recorder->pointer() == place; }, 3s);
  };
  // A move that comes while the mouse is still being put back at the edge can be lost.
  ASSERT_TRUE(waitUntil([&] { return moves(2000, -2000, "1919,0") && moves(-2, 2, "1918,2"); }));

  machine.xdotool("keydown 50");
  mouse.click(1);
  ASSERT_TRUE(recorder->waitFor("up 1 1918,2 Shift"));
  machine.xdotool("keyup 50 key a");
  mouse.setButton(3, true);
  ASSERT_TRUE(recorder->waitFor("down 3 1918,2"));
  EXPECT_THAT(recorder->actions(), ElementsAre("press Shift_L", "down 1 1918,2 Shift", "up 1 1918,2 Shift",
                                               "release Shift_L", "press a", "release a", "down 3 1918,2"));

  machine.xdotool("key ctrl+super+q");
  ASSERT_TRUE(waitUntil([&] { return !mouse.isTaken(); }));
  mouse.setButton(3, false);
  EXPECT_TRUE(waitUntil([&] { return recorder->held().empty(); }));
  EXPECT_TRUE(givesTheMouseBack());
  EXPECT_TRUE(waitUntil([&] { return shows("QEL 远程"); }));
  EXPECT_THAT(recorder->actions(), Not(Contains(testing::StartsWith("press q"))));
}

TEST_F(SelfControlTest, NothingGetsPastTheHostAndAKilledProgramGivesTheMouseBack) {
  ASSERT_NO_FATAL_FAILURE(start("QEL_TEST_NO_INPUT=1"));
  mouse.moveBy(5, 5);
  mouse.click(1);
  runFor(200ms);
  EXPECT_THAT(recorder->events(), IsEmpty());

  machine.program().signal(SIGKILL);
  EXPECT_TRUE(givesTheMouseBack());
  // Or the end of the test would find it still dying, and ask it to quit.
  EXPECT_TRUE(waitUntil([&] { return machine.program().status() == 128 + SIGKILL; }));
}

TEST_F(SelfControlTest, ALostConnectionGivesTheMouseAndTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(start());
  mouse.setButton(1, true);
  ASSERT_TRUE(waitUntil([&] { return !recorder->held().empty(); }));
  // A second controller with the right code takes the session over.
  Machine other("1280x800");
  ASSERT_NO_FATAL_FAILURE(other.launch(connectArguments, "QEL_TEST_NO_INPUT=1"));
  ASSERT_TRUE(waitUntil([&] { return !mouse.isTaken(); }));
  mouse.setButton(1, false);
  EXPECT_TRUE(waitUntil([&] { return recorder->held().empty(); }));
  EXPECT_TRUE(givesTheMouseBack());
  EXPECT_TRUE(waitUntil([&] { return shows("QEL 远程"); }));
}

}  // namespace
}  // namespace qel::test
