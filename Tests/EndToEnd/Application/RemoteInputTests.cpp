/*
 * Sends real key and mouse events to the controller's desktop and compares them with the lines a
 * recorder on the host writes down. SetUp() connects, waits for the picture and parks the pointer
 * at 700,500 with an empty record, which the tests take as their start. Since input travels
 * asynchronously, checks either poll or call arrived(), which sends F12 as an end mark. The
 * held-input tests press keys and buttons, break the session in some way and expect the host to
 * see them released while they are still down on the controller's desktop.
 */
#include <fmt/format.h>

#include "EndToEnd/Application/TwoMachines.h"
#include "Platform/EventTap.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;

// Counted at scale factor 1, so a test that runs at other scales must multiply it: at 2 the button
// is at 1838,220.
constexpr QPoint relativeModeButton(919, 110);

/// The parameter is the controller's scale factor. The stage is not 16:9, so there are bars.
class RemoteInputTest : public TwoMachines, public testing::WithParamInterface<int> {
 protected:
  // At scale 2 the larger monitor leaves 1280x800 unscaled units for the window.
  RemoteInputTest() : TwoMachines(GetParam() == 1 ? "1920x1080" : "2560x1600") {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TwoMachines::SetUp());
    ASSERT_NO_FATAL_FAILURE(
        controller.launch(connectArguments, fmt::format("QT_SCALE_FACTOR={}", GetParam())));
    ASSERT_TRUE(seesPicture());
    ASSERT_TRUE(pointsAt(700, 500));
    // Drops the moves made by pointing, so that they don't show up in a test's own record.
    recorder->clear();
  }

  // Reads the pair around the first comma, starting after the last space before it. In "up 1
  // 1918,2 Shift" that is 1918,2. Without such a space rfind() gives npos, and adding 1 wraps to
  // 0, the start of the line. A line without a pair gives 0,0.
  static QPoint placeOf(const std::string& line) {
    QPoint place;
    std::sscanf(line.c_str() + line.rfind(' ', line.find(',')) + 1, "%d,%d", &place.rx(), &place.ry());
    return place;
  }

  /// As near as the edges of a scaled, compressed picture can be found.
  static bool isAt(QPoint place, int x, int y) { return (place - QPoint(x, y)).manhattanLength() <= 8; }

  bool pointsAt(int x, int y) {
    controller.moveMouse(showing(x, y));
    return waitUntil([&] { return isAt(placeOf(recorder->pointer()), x, y); });
  }

  /// All that has arrived apart from moves, up to a key that is sent last as a full stop.
  std::vector<std::string> arrived() {
    controller.xdotool("key F12");
    EXPECT_TRUE(recorder->waitFor("release F12"));
    auto actions = recorder->actions();
    // Removes both the press and the release of the mark. The record is cleared afterwards, so the
    // next call returns just what came later.
    std::erase_if(actions, [](const std::string& line) { return line.ends_with("F12"); });
    recorder->clear();
    return actions;
  }

  void holdEverything() {
    controller.xdotool("keydown shift keydown a mousedown 1 mousedown 3");
    // Shift, a and two buttons make four.
    ASSERT_TRUE(waitUntil([&] { return recorder->held().size() == 4; }));
  }

  // The wait comes before the mouseup and keyup, because those would release everything by
  // themselves and hide a failure. They then leave the controller's desktop clean for the next
  // step.
  void expectNothingHeld(const char* after) {
    EXPECT_TRUE(waitUntil([&] { return recorder->held().empty(); })) << after;
    controller.xdotool("mouseup 1 mouseup 3 keyup a keyup shift");
  }
};

TEST_P(RemoteInputTest, ClicksWheelAndKeysArriveInPlace) {
  controller.xdotool("click --repeat 2 --delay 20 1 mousedown 3");
  ASSERT_TRUE(pointsAt(100, 1000));
  controller.xdotool("mouseup 3 click 4 click 5 click 5 click 7");
  ASSERT_TRUE(recorder->waitFor("wheel right"));
  auto actions = arrived();
  ASSERT_THAT(actions, ElementsAre(StartsWith("down 1"), StartsWith("up 1"), StartsWith("down 1"),
                                   StartsWith("up 1"), StartsWith("down 3"), StartsWith("up 3"), "wheel up",
                                   "wheel down", "wheel down", "wheel right"));
  // Entry 2 is the second press of the double click, made before the pointer moved. Entry 5 is the
  // release of button 3 after the drag to 100,1000.
  EXPECT_TRUE(isAt(placeOf(actions[2]), 700, 500)) << actions[2];
  EXPECT_TRUE(isAt(placeOf(actions[5]), 100, 1000)) << actions[5];

  controller.xdotool("key shift+h i Caps_Lock a shift+b 1 Caps_Lock c");
  // Caps Lock turns a into A and shift+b back into b, leaves 1 alone, and is off again for c.
  EXPECT_TRUE(waitUntil([&] { return recorder->text() == "HiAb1c"; })) << recorder->text();

  // Left to this desktop, these would close or quit the controller, switch windows and show the desktop. The
  // tap keeps them from the host's window manager in turn.
  std::vector<std::pair<KeyCode, ModifierFlags>> shortcuts;
  const auto tap = EventTap::start(EventTap::Mode::swallow, [&](const InputEvent& event) {
    if (event.type == InputEvent::Type::keyDown) shortcuts.emplace_back(event.keyCode, event.flags);
  });
  controller.xdotool("key ctrl+w ctrl+q alt+F4 alt+Tab super+d");
  // Five entries for ten pressed keys: the modifiers must not arrive as keyDown events, but as the
  // flags of the other key.
  EXPECT_TRUE(waitUntil([&] { return shortcuts.size() == 5 && recorder->held().empty(); }));
  EXPECT_THAT(shortcuts, ElementsAre(Pair(13, modifier::control), Pair(12, modifier::control),
                                     Pair(118, modifier::option), Pair(48, modifier::option),
                                     Pair(2, modifier::command)));

  // And this would drag the window.
  controller.xdotool("keydown alt");
  ASSERT_TRUE(waitUntil([&] { return !recorder->held().empty(); }));
  controller.xdotool("mousedown 1");
  EXPECT_TRUE(waitUntil([&] { return recorder->held() == std::vector<std::string>{"button 1", "Alt_L"}; }));
}

TEST_P(RemoteInputTest, RelativeModeMovesByTheScaledDeltaAndDoesNotDrift) {
  controller.moveMouse(relativeModeButton * GetParam());
  const auto location = [&] { return controller.shell("xdotool getmouselocation").output; };
  const std::string onButton = location();
  controller.xdotool("click 1");
  // The warp is the sign that relative mode is on; moves sent earlier would still count as
  // absolute.
  ASSERT_TRUE(waitUntil([&] { return location() != onButton; })) << "the pointer is warped to the centre";
  // Called for its wait: once F12 has come through, the pointer read next is settled.
  arrived();
  const QPoint start = placeOf(recorder->pointer());

  // Each round adds 7,-3 and takes it away again, so the sum is zero. The comparison below is
  // exact, because a fraction lost in scaling would add up over 100 rounds.
  std::string wiggle;
  for (int step = 0; step < 100; ++step)
    wiggle += "mousemove_relative -- 7 -3 sleep 0.002 mousemove_relative -- -7 3 ";
  controller.xdotool(wiggle);
  arrived();
  EXPECT_EQ(placeOf(recorder->pointer()), start);

  for (int step = 0; step < 10; ++step) controller.xdotool("mousemove_relative -- -11 5");
  arrived();
  // Ten moves of -11,5 make -110,50 on the controller, enlarged by the host's width over the
  // picture's. With a picture 960 wide that would be -220,100.
  const QPoint expected = start + QPoint(-110, 50) * (1920.0 / picture.width());
  EXPECT_LE((placeOf(recorder->pointer()) - expected).manhattanLength(), 2) << recorder->pointer();
}

INSTANTIATE_TEST_SUITE_P(ScaleFactor, RemoteInputTest, testing::Values(1, 2));

using HeldInputTest = RemoteInputTest;

TEST_P(HeldInputTest, NothingStaysHeldOnTheHost) {
  holdEverything();
  controller.xdotool("key ctrl+super+k");
  expectNothingHeld("the keyboard was handed back");
  // The same hotkey takes the keyboard again, without which the next holdEverything() would not
  // reach the host.
  controller.xdotool("key ctrl+super+k");

  holdEverything();
  {
    // A recorder window on the controller's own desktop takes the focus. It goes at the end of the
    // block, and the click after it gives the focus back to the picture.
    const InputRecorder otherWindow(controller.shell("printf $DISPLAY").output);
    expectNothingHeld("the focus went elsewhere");
  }
  controller.click(showing(700, 500));

  controller.xdotool("keydown shift");
  ASSERT_TRUE(waitUntil([&] { return recorder->held() == std::vector<std::string>{"Shift_L"}; }));
  controller.moveMouse(relativeModeButton);
  // Cleared just before the click, so that the release found below belongs to the change of mode.
  recorder->clear();
  controller.xdotool("click 1");
  EXPECT_TRUE(recorder->waitFor("release Shift_L")) << "the mode changed";
  controller.xdotool("keyup shift");

  holdEverything();
  controller.xdotool("key ctrl+super+q");
  EXPECT_TRUE(host.logs("控制端已断开"));
  expectNothingHeld("the hotkey disconnected");
}

TEST_P(HeldInputTest, TheDisconnectHotkeyHeldOnWithoutSuperQuitsNothing) {
  controller.xdotool("keydown ctrl+super+q");
  ASSERT_TRUE(host.logs("控制端已断开"));
  // Ctrl+Q, the menu's shortcut for quitting, now repeats for a while.
  controller.xdotool("keyup super sleep 2 keyup ctrl+q");
  runFor(1s);
  // No status means that the program still runs.
  EXPECT_FALSE(controller.program().status().has_value());
}

TEST_P(HeldInputTest, NothingStaysHeldWhenEitherProgramEnds) {
  holdEverything();
  // SIGKILL leaves the controller no chance to send releases, so the host has to make them when
  // the connection breaks.
  controller.program().signal(SIGKILL);
  expectNothingHeld("the controller was killed");

  ASSERT_NO_FATAL_FAILURE(controller.launch(connectArguments));
  ASSERT_TRUE(seesPicture());
  ASSERT_TRUE(pointsAt(900, 600));
  holdEverything();
  host.quit();
  // quit() returns after the host has ended, so nothing is left to wait for.
  EXPECT_THAT(recorder->held(), IsEmpty());
}

// The alias gives these tests a suite name of their own, which lets them run at scale 1 alone.
// They use relativeModeButton unscaled and would miss it at 2.
INSTANTIATE_TEST_SUITE_P(ScaleFactor, HeldInputTest, testing::Values(1));

}  // namespace
}  // namespace qel::test
