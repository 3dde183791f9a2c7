#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <sstream>

#include "RemoteCore/Input/InputInjector.h"
#include "Support/InputRecorder.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Event = RemoteInputEvent;
using namespace ModifierFlag;

constexpr KeyCode keyA = 0;

std::uint32_t secondMonitor() {
  const auto monitors = listMonitors();
  return std::ranges::find(monitors, false, &Monitor::isMain)->id;
}

class InputInjectorTest : public testing::Test {
 protected:
  void TearDown() override {
    releaseAll();
    EXPECT_THAT(screen.held(), IsEmpty());
  }

  void inject(std::initializer_list<Event> events) {
    for (const Event& event : events) injector->handle(event);
    ASSERT_TRUE(injector->waitUntilIdle(30s));
  }

  void tap(KeyCode key, std::uint8_t flags = 0) {
    inject({Event::key(key, true, flags), Event::key(key, false, flags)});
  }

  void releaseAll() {
    injector->releaseAll();
    ASSERT_TRUE(injector->waitUntilIdle(30s));
  }

  InputRecorder screen;
  std::atomic<bool> secureInput = false;
  std::shared_ptr<InputInjector> injector =
      InputInjector::create(mainMonitor()->id, [this] { return secureInput.load(); });
};

TEST_F(InputInjectorTest, MovesStayOnTheSharedMonitor) {
  inject({Event::mouseMove(0.25, 0.5), Event::mouseMove(NAN, 0), Event::mouseMoveRelative(1, INFINITY),
          Event::mouseMoveRelative(200, -40), Event::mouseMove(1.5, -0.2), Event::mouseMoveRelative(1e308, 3),
          Event::mouseMoveRelative(-9, 0)});
  injector->reset(secondMonitor());
  inject({Event::mouseMoveRelative(1, 0), Event::mouseMove(0, 1)});
  EXPECT_THAT(screen.events(), ElementsAre("move 480,540", "move 680,500", "move 1919,0", "move 1919,3",
                                           "move 1910,3", "move 2561,360", "move 1920,719"));

  for (int step = 0; step < 40; ++step) inject({Event::mouseMoveRelative(0.25, 0)});
  EXPECT_EQ(screen.pointer(), "1930,719");
}

TEST_F(InputInjectorTest, ClicksAndDragsWhereTheControllerPoints) {
  inject({Event::mouseMove(0.1, 0.1)});
  shell("xdotool mousemove 5 5");
  screen.clear();
  inject({Event::mouseButton(0, true, 1), Event::mouseMove(0.5, 0.5), Event::mouseButton(0, false, 1),
          Event::mouseButton(3, true, 1), Event::mouseButton(1, true, 1), Event::mouseButton(1, false, 1),
          Event::flags(shift | control), Event::mouseButton(2, true, 1)});
  EXPECT_THAT(screen.events(), ElementsAre("move 192,108", "down 1 192,108", "drag 960,540", "up 1 960,540",
                                           "down 3 960,540", "up 3 960,540", "press Shift_L",
                                           "press Control_L Shift", "down 2 960,540 Shift Control"));
}

TEST_F(InputInjectorTest, TenPixelsScrollOneNotch) {
  inject({Event::scroll(0, 10), Event::scroll(0, -20), Event::scroll(10, 0), Event::scroll(-10, NAN),
          Event::scroll(-10, 0)});
  EXPECT_THAT(screen.actions(),
              ElementsAre("wheel up", "wheel down", "wheel down", "wheel left", "wheel right"));

  screen.clear();
  for (int step = 0; step < 38; ++step) inject({Event::scroll(0, 0.5)});
  inject({Event::scroll(0, -10)});
  EXPECT_THAT(screen.actions(), ElementsAre("wheel up", "wheel down"));

  screen.clear();
  inject({Event::scroll(0, 1e300)});
  EXPECT_EQ(screen.actions().size(), 200u);
}

TEST_F(InputInjectorTest, EveryKeyArrivesAsItself) {
  // In the order of the key codes, by the symbols of the US layout; a dash for a code that presses nothing.
  std::istringstream names(
      "a s d f h g z x c v less b q w e r y t 1 2 3 4 6 5 equal 9 7 minus 8 0 bracketright o u bracketleft i "
      "p "
      "Return l j apostrophe k semicolon backslash comma slash n m period Tab space grave BackSpace - Escape "
      "Super_R Super_L Shift_L - Alt_L Control_L Shift_R Alt_R Control_R - XF86Launch8 KP_Delete - "
      "KP_Multiply - "
      "KP_Add - Num_Lock XF86AudioRaiseVolume XF86AudioLowerVolume XF86AudioMute KP_Divide KP_Enter - "
      "KP_Subtract "
      "XF86Launch9 code197 KP_Equal KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home "
      "XF86AudioMicMute KP_Up KP_Prior code132 code97 code103 F5 F6 F7 F3 F8 F9 Hangul_Hanja F11 Hangul "
      "Print "
      "XF86Launch7 Scroll_Lock - F10 Menu F12 - Pause Insert Home Prior Delete F4 End F2 Next F1 Left Right "
      "Down Up - -");
  KeyCode key = 0;
  for (std::string name; names >> name; ++key) {
    inject({Event::key(
        key, true, key == keyCode::capsLock ? 0 : InputInjector::protocolFlags(modifier::carriedBy(key)))});
    EXPECT_EQ(screen.held(), name == "-" ? std::vector<std::string>() : std::vector{name}) << key;
    inject({Event::key(key, false, 0)});
  }
  EXPECT_EQ(key, 129);
  tap(71);  // Num Lock off again.
}

TEST_F(InputInjectorTest, RealModifiersFollowEachEventsFlags) {
  tap(keyA, shift);
  tap(keyA);
  inject({Event::key(keyCode::capsLock, true, capsLock)});
  tap(keyA, capsLock);
  tap(keyA, capsLock | shift);
  inject({Event::key(keyCode::capsLock, true, 0)});
  tap(keyA);
  EXPECT_EQ(screen.text(), "AaAaa");

  inject({Event::key(keyCode::rightShift, true, shift), Event::key(keyA, true, shift | command)});
  EXPECT_THAT(screen.held(), UnorderedElementsAre("Shift_R", "Super_L", "a"));
}

TEST_F(InputInjectorTest, TheKeypadTypesDigitsUnlessTheControllerSaysOtherwise) {
  constexpr KeyCode keypad1 = 83, keypadDot = 65, numLock = 71;
  for (int round = 0; round < 2; ++round) {
    tap(keypad1);
    tap(keypadDot);
    tap(numLock);
    tap(keypad1, function);
    tap(numLock);
    tap(keypad1, function);
  }
  EXPECT_EQ(screen.text(), "1.1.");
}

TEST_F(InputInjectorTest, OnlyTheControllerRepeatsAKey) {
  shell("xset r rate 50 100");
  const std::string settings = shell("xset q").output;
  inject({Event::key(keyA, true, 0)});
  runFor(300ms);
  EXPECT_EQ(screen.text(), "a");
  EXPECT_EQ(shell("xset q").output, settings) << "a host killed now would leave the keyboard changed";
  inject({Event::key(keyA, true, 0), Event::key(keyA, true, 0), Event::key(keyA, false, 0)});
  EXPECT_EQ(screen.text(), "aaa");

  shell("xdotool keydown a");
  EXPECT_TRUE(waitUntil([&] { return screen.text().size() > 6; }))
      << "the key repeats for the host's own user again";
  shell("xdotool keyup a; xset r rate");
}

TEST_F(InputInjectorTest, ClearsAModifierLeftBehindButNotOneThatAPersonPressesLater) {
  shell("xdotool keydown ctrl");
  tap(keyA);
  EXPECT_THAT(screen.actions(), Contains("press a"));

  shell("xdotool keydown shift");
  inject({Event::flags(shift), Event::flags(0)});
  EXPECT_THAT(screen.held(), ElementsAre("Shift_L"));
  shell("xdotool keyup shift");
}

TEST_F(InputInjectorTest, EveryWayOfLettingGoLeavesNothingHeld) {
  const auto holdEverything = [&] {
    inject({Event::mouseButton(0, true, 1), Event::mouseButton(1, true, 1), Event::mouseButton(2, true, 1),
            Event::key(keyCode::rightControl, true, control),
            Event::key(keyA, true, control | shift | capsLock)});
    ASSERT_EQ(screen.held().size(), 7u);
  };
  holdEverything();
  releaseAll();
  EXPECT_THAT(screen.held(), IsEmpty());

  holdEverything();
  injector->reset(secondMonitor());
  inject({});
  EXPECT_THAT(screen.held(), IsEmpty());

  holdEverything();
  std::exchange(injector, InputInjector::create(mainMonitor()->id))->releaseAll();
  EXPECT_TRUE(waitUntil([&] { return screen.held().empty(); }));
}

TEST_F(InputInjectorTest, SecureInputReleasesEverythingAndLeavesOnlyTheMouse) {
  int refusals = 0;
  injector->setOnSecureInputBlocked([&] { ++refusals; });
  inject({Event::mouseButton(0, true, 1), Event::key(keyA, true, shift)});
  secureInput = true;
  inject({Event::key(200, true, 0)});
  EXPECT_EQ(refusals, 0);

  inject({Event::key(1, true, 0), Event::flags(shift), Event::mouseMove(0, 0)});
  EXPECT_EQ(refusals, 2);
  EXPECT_THAT(screen.held(), IsEmpty());
  EXPECT_EQ(screen.text(), "A");
  EXPECT_EQ(screen.pointer(), "0,0");
}

}  // namespace
}  // namespace qel::test
