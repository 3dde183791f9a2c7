#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QSignalSpy>
#include <thread>

#include "Platform/EventTap.h"
#include "QELRemote/ViewDriver.h"
#include "QELRemote/Views/Client/InputCaptureView.h"
#include "RemoteCore/Input/InputInjector.h"
#include "Support/Process.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Event = RemoteInputEvent;

struct Describe {
  std::string operator()(Event::MouseMove move) { return fmt::format("move {:g} {:g}", move.x, move.y); }
  std::string operator()(Event::MouseMoveRelative move) {
    return fmt::format("by {:g} {:g}", move.dx, move.dy);
  }
  std::string operator()(Event::Scroll scroll) {
    return fmt::format("scroll {:g} {:g}", scroll.dx, scroll.dy);
  }
  std::string operator()(Event::Flags flags) { return fmt::format("flags {}", flags.flags); }
  std::string operator()(Event::MouseButton button) {
    return fmt::format("button {} {} x{}", button.button, button.down ? "down" : "up", button.clickCount);
  }
  std::string operator()(Event::Key key) {
    return fmt::format("key {} {} {}", key.keyCode, key.down ? "down" : "up", key.flags);
  }
};

// A window manager holds each click back for a moment, which would make the order of events a race. So the
// window bypasses it, and serves all tests, because the window manager takes the focus whenever a window
// goes.
constexpr auto windowSource = R"(
    Window {
        property int shortcuts: 0
        property alias hasView: loader.active
        readonly property var popover: popup
        title: "capture"
        x: 200; y: 200; width: 800; height: 600
        flags: Qt.BypassWindowManagerHint
        Shortcut { sequence: "Ctrl+W"; onActivated: ++shortcuts }
        Loader { id: loader; anchors.fill: parent; sourceComponent: InputCaptureView {} }
        Popover { id: popup; width: 100 }
        TextInput { objectName: "field"; activeFocusOnTab: true; width: 5 }
    })";

/// A picture of 800×400 points in a view of 800×600, worked through the X server.
class InputCaptureViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The search fails when any window goes while it runs.
    const Process focus(
        "until xdotool search --sync --onlyvisible --name '^capture$' windowfocus; do :; done");
    driver.emplace(windowSource);
  }

  static void TearDownTestSuite() { driver.reset(); }

  InputCaptureViewTest() {
    window.setProperty("hasView", true);
    view = window.findChild<InputCaptureView*>();
    view->configure(configuration);
    view->setOnEvent([this](const Event& event) { sent.push_back(std::visit(Describe(), event.action)); });
    moveTo(10, 10);
    sent.clear();
  }

  ~InputCaptureViewTest() override {
    xdotool("mouseup 1 keyup a keyup shift keyup alt mousemove 0 0");
    removeView();
  }

  void removeView() {
    window.setProperty("hasView", false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  /// Returns once the window has handled all of it.
  void xdotool(const std::string& arguments) {
    ASSERT_EQ(shell("xdotool " + arguments).status, 0);
    QGuiApplication::sync();
  }

  void moveTo(int x, int y) { xdotool(fmt::format("mousemove --window {} {} {}", window.winId(), x, y)); }

  /// What has been sent since the last call, without the lines that begin with one of `ignored`.
  std::vector<std::string> take(std::initializer_list<std::string_view> ignored = {}) {
    for (const auto kind : ignored)
      std::erase_if(sent, [&](const std::string& line) { return line.starts_with(kind); });
    return std::exchange(sent, {});
  }

  bool sends(const std::string& line) {
    return waitUntil([&] { return std::ranges::count(sent, line) > 0; });
  }

  static inline std::optional<ViewDriver> driver;
  QQuickWindow& window = driver->window();
  QObject* const popover = window.property("popover").value<QObject*>();
  InputCaptureView* view = nullptr;
  std::vector<std::string> sent;
  InputCaptureView::Configuration configuration{.videoPixelSize = {1600, 800}};
};

TEST_F(InputCaptureViewTest, OnlyThePictureTakesPressesButAReleaseCountsAnywhere) {
  xdotool("click 1 click 4");
  EXPECT_THAT(take({"flags"}), IsEmpty());
  EXPECT_FALSE(view->showsBadge());

  moveTo(200, 300);
  EXPECT_TRUE(view->showsBadge());
  EXPECT_EQ(window.cursor().shape(), Qt::BlankCursor);
  take();
  xdotool("keydown shift mousedown 3 keyup shift");
  moveTo(900, 700);
  xdotool("mouseup 3");
  EXPECT_THAT(take(), ElementsAre("key 56 down 1", "flags 1", "move 0.25 0.5", "button 1 down x1",
                                  "key 56 up 0", "button 1 up x1"));
}

TEST_F(InputCaptureViewTest, CountsClicksAndKeepsTheWheelsDirection) {
  moveTo(400, 100);
  xdotool("click --repeat 3 --delay 0 1 click --delay 0 2");
  EXPECT_THAT(take({"flags", "move"}),
              ElementsAre("button 0 down x1", "button 0 up x1", "button 0 down x2", "button 0 up x2",
                          "button 0 down x3", "button 0 up x3", "button 2 down x1", "button 2 up x1"));

  xdotool("click 4 click 5 click 6 click 7 keydown alt");
  xdotool("click 4 keyup alt");
  EXPECT_THAT(take({"flags", "move", "key"}),
              ElementsAre("scroll 0 10", "scroll 0 -10", "scroll 10 0", "scroll -10 0", "scroll 0 10"));
}

TEST_F(InputCaptureViewTest, ARestingMouseSendsNothingWhileFramesAreDrawn) {
  moveTo(200, 300);
  ASSERT_TRUE(sends("move 0.25 0.5"));
  take();
  const QSignalSpy activity(view, &InputCaptureView::mouseActivity);
  for (const Qt::GlobalColor color : {Qt::red, Qt::green, Qt::blue}) {
    window.setColor(color);
    runFor(30ms);
  }
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_TRUE(activity.isEmpty());
}

TEST_F(InputCaptureViewTest, KeysCarryTheModifiersInForceAfterThem) {
  xdotool("keydown 50 keydown 62 keyup 50 key 38 keyup 62 key Caps_Lock key 38");
  EXPECT_THAT(take(),
              ElementsAre("key 56 down 1", "key 60 down 1", "key 56 down 1", "key 0 down 1", "key 0 up 1",
                          "key 60 up 0", "key 57 down 16", "key 0 down 16", "key 0 up 16"));
  moveTo(400, 300);
  xdotool("click 1 key Caps_Lock");
  EXPECT_THAT(take({"move", "button"}), ElementsAre("flags 16", "key 57 down 0"));
}

TEST_F(InputCaptureViewTest, KeysGoByPositionAndModifiersByMeaning) {
  shell("setxkbmap de -option ctrl:nocaps");
  // A dead key, the key of the US Y, the Caps Lock key as Control, and AltGr held across a move of the mouse.
  xdotool("key 21 key 29 keydown 66 key 38 keyup 66 keydown 108");
  moveTo(400, 300);
  xdotool("key 24 keyup 108");
  shell("setxkbmap us -option ''");
  EXPECT_THAT(take({"move", "key 57"}),
              ElementsAre("key 24 down 0", "key 24 up 0", "key 16 down 0", "key 16 up 0", "key 0 down 2",
                          "key 0 up 2", "key 61 down 4", "key 12 down 4", "key 12 up 4", "key 61 up 0"));
}

TEST_F(InputCaptureViewTest, AKeyThatStandsInForCapsLockIsReleasedAgain) {
  shell("setxkbmap -option caps:swapescape");
  xdotool("key 09 key 09");
  shell("setxkbmap -option ''");
  EXPECT_THAT(take(), ElementsAre("key 53 down 16", "key 53 up 16", "key 53 down 0", "key 53 up 0"));
}

TEST_F(InputCaptureViewTest, TheKeypadCarriesFunctionWhileNumLockIsOff) {
  xdotool("key 87 key 86 key 77 key 87 key 77");
  EXPECT_THAT(take({"key 71"}), ElementsAre("key 83 down 32", "key 83 up 32", "key 69 down 0", "key 69 up 0",
                                            "key 83 down 0", "key 83 up 0"));
}

TEST_F(InputCaptureViewTest, AScreenLockerGetsTheDevicesFromAnIdleOrFrozenWindow) {
  const auto lockerSucceeds = [] {
    return EventTap::start(EventTap::Mode::swallow, [](auto&) {}) != nullptr;
  };
  configuration.grabLifetime = 1h;
  view->configure(configuration);
  moveTo(400, 300);
  ASSERT_FALSE(lockerSucceeds());

  configuration.grabLifetime = 100ms;
  view->configure(configuration);
  xdotool("keydown alt");
  // The window's thread handles no event meanwhile.
  for (const Instant limit = Clock::now() + 30s; !lockerSucceeds(); std::this_thread::sleep_for(20ms)) {
    ASSERT_LT(Clock::now(), limit);
  }

  // Only the user takes them again, not news from the host.
  configuration.grabLifetime = 1h;
  runFor(50ms);
  view->configure(configuration);
  EXPECT_TRUE(lockerSucceeds());
  xdotool("keyup alt key a");
  EXPECT_FALSE(lockerSucceeds());
}

TEST_F(InputCaptureViewTest, AHeldKeyRepeatsUnlessItWasPressedForSomethingElse) {
  xdotool("keydown a");
  ASSERT_TRUE(waitUntil([&] { return std::ranges::count(sent, "key 0 down 0") >= 3; }));

  QMetaObject::invokeMethod(popover, "open");
  QMetaObject::invokeMethod(popover, "close");
  take();
  runFor(300ms);
  EXPECT_THAT(take(), testing::Not(Contains("key 0 down 0")));
}

TEST_F(InputCaptureViewTest, TheHotkeyHandsTheKeyboardBackAndForth) {
  const QSignalSpy captured(view, &InputCaptureView::keyboardCaptureChanged);
  const QSignalSpy disconnects(view, &InputCaptureView::disconnectHotkey);
  xdotool("key ctrl+w Tab Escape");
  EXPECT_THAT(take(), testing::IsSupersetOf({"key 13 down 2", "key 48 down 0", "key 53 down 0"}));
  EXPECT_EQ(window.property("shortcuts"), 0);
  EXPECT_TRUE(view->hasActiveFocus());

  xdotool("key ctrl+super+k");
  take();
  xdotool("key ctrl+w ctrl+super+q Tab x");
  EXPECT_THAT(take(), IsEmpty());
  EXPECT_EQ(window.property("shortcuts"), 1);
  EXPECT_EQ(window.findChild<QQuickItem*>("field")->property("text"), "x");
  EXPECT_EQ(disconnects.size(), 0);

  xdotool("key ctrl+super+k ctrl+super+q");
  EXPECT_EQ(captured, (QList<QList<QVariant>>{{false}, {true}}));
  EXPECT_EQ(disconnects.size(), 1);
  EXPECT_THAT(take(), testing::Not(Contains(testing::StartsWith("key 12 down"))));
}

TEST_F(InputCaptureViewTest, EveryEndingReleasesButtonsThenKeysThenModifiers) {
  const std::function<void()> endings[] = {
      [&] { QMetaObject::invokeMethod(popover, "open"); }, [&] { view->configure({.connected = false}); },
      [&] { view->configure({.relativeMode = true}); }, [&] { removeView(); }};
  for (const auto& end : endings) {
    QMetaObject::invokeMethod(popover, "close");
    ASSERT_TRUE(waitUntil([&] { return !popover->property("visible").toBool(); }));
    view->configure(configuration);
    moveTo(400, 300);
    xdotool("keydown shift keydown a mousedown 1");
    ASSERT_TRUE(
        waitUntil([&] { return testing::Value(sent, Contains(testing::StartsWith("button 0 down"))); }));
    take();
    end();
    ASSERT_TRUE(sends("flags 0"));
    EXPECT_THAT(take({"flags", "move", "key 0 down"}),
                ElementsAre("button 0 up x1", "key 0 up 0", "key 56 up 0"));
    xdotool("mouseup 1 keyup a keyup shift");
    EXPECT_THAT(take({"flags", "move", "key"}), IsEmpty());
  }
}

TEST_F(InputCaptureViewTest, RelativeMovesAreScaledAndOurWarpsAreNone) {
  configuration.relativeMode = true;
  configuration.displayPixelWidth = 2400;
  view->configure(configuration);
  xdotool("mousemove_relative -- 3 -1");
  EXPECT_THAT(take({"flags"}), ElementsAre("by 9 -3"));

  // The centre moves, the mouse does not.
  view->setHeight(500);
  xdotool("mousemove_relative 0 2");
  xdotool("click 1");
  EXPECT_THAT(take({"flags"}), ElementsAre("by 0 6", "button 0 down x1", "button 0 up x1"));
  EXPECT_EQ(window.mapFromGlobal(QCursor::pos()), QPoint(400, 250));
}

TEST_F(InputCaptureViewTest, WhatALocalHostPostsIsNotSentToItAgain) {
  configuration.hostIsLocal = true;
  view->configure(configuration);
  const QPoint middle = window.mapToGlobal(QPoint(400, 300));
  const auto injector = InputInjector::create(mainMonitor()->id);
  for (const Event& event :
       {Event::mouseMove(middle.x() / 1920.0, middle.y() / 1080.0), Event::key(0, true, 1),
        Event::key(0, true, 1), Event::mouseButton(0, true, 1), Event::scroll(0, 20)}) {
    injector->handle(event);
  }
  injector->releaseAll();
  ASSERT_TRUE(injector->waitUntilIdle(30s));
  xdotool("key b");
  EXPECT_THAT(take({"flags", "move"}), ElementsAre("key 11 down 0", "key 11 up 0"));
}

}  // namespace
}  // namespace qel::test
