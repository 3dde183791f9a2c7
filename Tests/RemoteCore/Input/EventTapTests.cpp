#include <gmock/gmock.h>

#include "Platform/EventTap.h"
#include "Platform/MouseGrab.h"
#include "Platform/Pointer.h"
#include "RemoteCore/Input/InputInjector.h"
#include "Support/InputRecorder.h"
#include "Support/PhysicalMouse.h"
#include "Support/Process.h"
#include "Support/Wait.h"

// Last, for the sake of its macros.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;
using Event = RemoteInputEvent;
using Type = InputEvent::Type;

class EventTapTest : public testing::Test {
 protected:
  EventTap::Handler collector() {
    return [this](const InputEvent& event) { seen.push_back(event); };
  }

  /// Waits for the next event of that type, passing over others.
  InputEvent next(Type type) {
    auto found = seen.end();
    if (!waitUntil(
            [&] { return (found = std::ranges::find(seen, type, &InputEvent::type)) != seen.end(); })) {
      throw std::runtime_error("the event never came");
    }
    const InputEvent event = *found;
    seen.erase(seen.begin(), found + 1);
    return event;
  }

  InputRecorder screen;
  std::vector<InputEvent> seen;
  std::shared_ptr<InputInjector> injector = InputInjector::create(mainMonitor()->id);
};

TEST_F(EventTapTest, TellsOurEventsFromOthersAndLetsBothPass) {
  const auto tap = EventTap::start(EventTap::Mode::listen, collector());
  ASSERT_TRUE(tap);
  for (const Event& event : {Event::mouseMove(0.25, 0.5), Event::mouseButton(1, true, 2),
                             Event::mouseMove(0.5, 0.5), Event::mouseButton(1, false, 2),
                             Event::scroll(0, -10), Event::key(90, true, ModifierFlag::command)}) {
    injector->handle(event);
  }
  injector->releaseAll();

  EXPECT_EQ(next(Type::moved).location, (Point{480, 540}));
  const InputEvent click = next(Type::buttonDown);
  EXPECT_EQ(click.button, MouseButton::right);
  EXPECT_EQ(click.clickCount, 2);
  EXPECT_EQ(click.marker, 0x51454C52);
  EXPECT_EQ(next(Type::dragged).marker, InputInjector::injectedEventTag);
  EXPECT_EQ(next(Type::scroll).scrollY, -10);
  EXPECT_EQ(next(Type::flagsChanged).flags, modifier::command);
  const InputEvent key = next(Type::keyDown);
  EXPECT_EQ(key.keyCode, 90);
  EXPECT_EQ(key.flags, modifier::command);
  EXPECT_EQ(next(Type::flagsChanged).flags, 0u);

  shell("xdotool click 3");
  EXPECT_EQ(next(Type::buttonDown).marker, 0);
  EXPECT_EQ(std::ranges::count(screen.actions(), "up 3 960,540"), 2);
}

TEST_F(EventTapTest, SwallowsUntilItIsDroppedEvenFromItsOwnHandler) {
  std::unique_ptr<EventTap> tap;
  tap = EventTap::start(EventTap::Mode::swallow, [&](const InputEvent& event) {
    if (event.type == Type::keyUp) tap.reset();
  });
  ASSERT_TRUE(tap);
  EXPECT_FALSE(EventTap::start(EventTap::Mode::swallow, collector())) << "two taps can't both swallow";
  shell("xdotool click 1 click 4 key a");
  ASSERT_TRUE(waitUntil([&] { return !tap; }));
  shell("xdotool key b");
  EXPECT_THAT(screen.actions(), ElementsAre("press b", "release b"));
}

// What a person types meanwhile must reach the application that has the focus.
TEST_F(EventTapTest, SwallowsClicksButNoKeyOtherThanAModifierPress) {
  struct Case {
    const char* name;
    EventTap::Mode mode;
    enum class Binding { none, button, controlShift } otherClient;
    std::vector<std::string> arriving;
  };
  using enum Case::Binding;
  const std::vector<std::string> typed = {"press a", "release a", "press b Shift", "release Shift_L",
                                          "release b"};
  const Case cases[] = {
      {"left clicks",
       EventTap::Mode::swallowLeftClicks,
       none,
       {"down 3 300,200", "up 3 300,200", "wheel down", "press a", "release a", "press Shift_L",
        "press b Shift", "release Shift_L", "release b"}},
      {"clicks and modifiers", EventTap::Mode::swallowClicksAndModifiers, none, typed},
      // Then the tap can only take the whole pointer.
      {"clicks and modifiers, beside a button binding", EventTap::Mode::swallowClicksAndModifiers, button,
       typed},
      // Which leaves it only that combination of the key.
      {"clicks and modifiers, beside a binding of Control+Shift", EventTap::Mode::swallowClicksAndModifiers,
       controlShift, typed},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    warpPointer({100, 100});
    screen.clear();
    seen.clear();
    const auto other = XConnection::open();
    if (test.otherClient == button) {
      XGrabButton(other->display(), Button2, ShiftMask, other->root(), False, ButtonPressMask, GrabModeAsync,
                  GrabModeAsync, None, None);
    } else if (test.otherClient == controlShift) {
      XGrabKey(other->display(), XKeysymToKeycode(other->display(), XK_Shift_L), ControlMask, other->root(),
               False, GrabModeAsync, GrabModeAsync);
    }
    ASSERT_TRUE(other->sync());
    auto tap = EventTap::start(test.mode, collector());
    ASSERT_TRUE(tap);
    shell(
        "xdotool mousemove 300 200 click 1 click 3 click 5 mousedown 1 mousemove 310 210 mouseup 1 key a "
        "shift+b");
    EXPECT_EQ(next(Type::buttonDown).button, MouseButton::left);
    EXPECT_EQ(next(Type::scroll).scrollY, -scrollPixelsPerNotch);
    EXPECT_EQ(next(Type::dragged).location, (Point{310, 210}));
    EXPECT_TRUE(next(Type::flagsChanged).modifierDown);
    EXPECT_FALSE(next(Type::flagsChanged).modifierDown);
    EXPECT_TRUE(screen.waitFor("release b"));
    EXPECT_THAT(screen.actions(), ElementsAreArray(test.arriving));
    const auto events = screen.events();
    EXPECT_EQ(std::ranges::count(events, "move 300,200"), test.otherClient == button ? 0 : 1);
    EXPECT_THAT(events, Not(Contains("drag 310,210")));
    tap.reset();
    EXPECT_THAT(screen.held(), IsEmpty());
  }
}

TEST_F(EventTapTest, SwallowsAShortcutWithAnyFurtherModifiers) {
  const auto tap = EventTap::start(EventTap::Mode::listen, collector());
  tap->swallowShortcut(keyCode::q, modifier::control | modifier::command);
  shell("xdotool key ctrl+super+alt+q key ctrl+q");
  EXPECT_EQ(next(Type::keyDown).flags, modifier::control | modifier::command | modifier::option);
  EXPECT_THAT(screen.actions(), Not(Contains("press q Control Alt Super")));
  EXPECT_THAT(screen.actions(), Contains("press q Control"));
}

TEST_F(EventTapTest, AMouseGrabTakesThePhysicalMouseOnlyOnceItsButtonsAreUp) {
  PhysicalMouse mouse;
  warpPointer({100, 100});
  mouse.setButton(1, true);
  auto grab = MouseGrab::start({collector(), [] { FAIL(); }});
  ASSERT_TRUE(grab);
  mouse.setButton(1, false);
  ASSERT_TRUE(waitUntil([&] { return mouse.isTaken(); }));
  EXPECT_THAT(screen.held(), IsEmpty());

  screen.clear();
  mouse.moveBy(3, 2);
  mouse.click(3);
  EXPECT_EQ(next(Type::buttonDown).location, (Point{103, 102}));
  shell("xdotool click 1");
  EXPECT_THAT(screen.events(), ElementsAre("down 1 100,100", "up 1 100,100"));

  grab.reset();
  mouse.click(2);
  EXPECT_THAT(screen.actions(), Contains("down 2 100,100"));
}

}  // namespace
}  // namespace qel::test
