/*
 * Four checks send mouse and keyboard input through the controller and judge it by the events that
 * a tap on this desktop records. Each check starts its tap before it sends anything, spaces its
 * steps with timers, and then searches the recorded events by type and button. All of them finish
 * through the shared conclude, which removes the tap, puts the pointer back if a check saved its
 * position, stores the result and ends the phase.
 */
#include <algorithm>
#include <cmath>

#include "Platform/EventPoster.h"
#include "Platform/EventTap.h"
#include "Platform/Pointer.h"
#include "QELRemote/SelfTest/Phases.h"
#include "RemoteCore/Input/InputInjector.h"

namespace qel::selfTest {
namespace {

using Type = InputEvent::Type;
using Remote = RemoteInputEvent;

// Turns fractions of the main display into desktop coordinates, to compare a mouseMove with the
// event it causes. On a 1920×1080 monitor at (0, 0), the fractions (0.25, 0.5) give (480, 540).
Point onMainDisplay(double x, double y) {
  const auto monitor = mainMonitor().value_or(Monitor());
  return {monitor.x + x * monitor.width, monitor.y + y * monitor.height};
}

Remote button(MouseButton which, bool down, std::uint8_t clickCount = 1) {
  return Remote::mouseButton(static_cast<std::uint8_t>(which), down, clickCount);
}

bool hasCommand(const InputEvent& event) {
  return event.flags & modifier::command;
}

/// Sends input through the controller, and judges by what the desktop then delivers.
class InputCheck : public Phase {
 public:
  using Phase::Phase;

 protected:
  /// False if the desktop allows no tap.
  bool watch(EventTap::Mode mode) {
    tap_ = EventTap::start(mode, [this](const InputEvent& event) { events_.push_back(event); });
    return tap_ != nullptr;
  }

  void send(std::initializer_list<Remote> events) {
    for (const auto& event : events) run_.client->send(event);
  }

  void click(MouseButton which) { send({button(which, true), button(which, false)}); }

  // The button is compared for every type, so moves, scrolls and key presses are found only if
  // their events carry the left button, the default here.
  std::vector<InputEvent> seen(Type type, MouseButton which = MouseButton::left) const {
    std::vector<InputEvent> found;
    std::ranges::copy_if(events_, std::back_inserter(found), [&](const InputEvent& event) {
      return event.type == type && event.button == which;
    });
    return found;
  }

  // A default event stands for none, so callers can read its fields without a check of their own.
  InputEvent last(Type type) const {
    const auto found = seen(type);
    return found.empty() ? InputEvent() : found.back();
  }

  bool seenAt(Type type, Point target) const {
    return std::ranges::any_of(seen(type), [&](const InputEvent& event) {
      // A distance below 3 counts as a hit. For a target of (480, 540), an event at (482, 541) is
      // about 2.2 away and passes.
      return std::hypot(event.location.x - target.x, event.location.y - target.y) < 3;
    });
  }

  void conclude(bool& finding, bool passed, const std::string& reason) {
    // The tap goes before the pointer is moved back, so it doesn't take part in that move.
    tap_.reset();
    if (pointerAtStart_) warpPointer(*pointerAtStart_);
    finding = passed;
    report("{} -> {}", reason, outcome(passed));
    run_.endPhase();
  }

  /// Set by the checks that move the pointer.
  std::optional<Point> pointerAtStart_;

 private:
  std::vector<InputEvent> events_;
  // Declared after events_ and therefore destroyed before it, since the tap's callback appends to
  // that list.
  std::unique_ptr<EventTap> tap_;
};

class MouseMoveCheck final : public InputCheck {
 public:
  using InputCheck::InputCheck;

  void begin() override {
    pointerAtStart_ = pointerLocation();
    if (!pointerAtStart_) return run_.fail("无法读取鼠标位置");
    if (!watch(EventTap::Mode::listen)) return conclude(false, "鼠标注入：无法创建鼠标事件监听");

    report("injecting absolute mouse move to ({:.1f}, {:.1f})", target_.x, target_.y);
    send({Remote::mouseMove(0.25, 0.5)});
    after(500ms, [this] { moveRelative(seenAt(Type::moved, target_)); });
  }

 private:
  void moveRelative(bool absoluteHit) {
    constexpr double distance = 200;
    report("mouse absolute event tap: {}", absoluteHit ? "HIT" : "MISS");
    send({Remote::mouseMoveRelative(distance, 0)});
    after(400ms, [this, absoluteHit] {
      // The distance is counted from the absolute target, so this also depends on the first move
      // having landed. From (480, 540) the pointer must reach (680, 540).
      const bool relativeHit = seenAt(Type::moved, {target_.x + distance, target_.y});
      const auto text = [](bool hit) { return hit ? "命中" : "未命中"; };
      conclude(absoluteHit && relativeHit,
               fmt::format("鼠标注入：绝对点 {}，相对点 {}", text(absoluteHit), text(relativeHit)));
    });
  }

  // Hides the shared conclude so that each outcome of this check also leaves its reason in the
  // findings.
  void conclude(bool passed, const std::string& reason) {
    run_.findings.mouseReason = reason;
    InputCheck::conclude(run_.findings.mouseOK, passed, reason);
  }

  const Point target_ = onMainDisplay(0.25, 0.5);
};

class DoubleClickCheck final : public InputCheck {
 public:
  using InputCheck::InputCheck;

  void begin() override {
    if (!watch(EventTap::Mode::swallowLeftClicks)) {
      return conclude(run_.findings.doubleClickOK, false, "双击注入：无法创建鼠标事件监听");
    }
    report("injecting double-click (clickState=2)");
    send({button(MouseButton::left, true, 2)});
    after(120ms, [this] { send({button(MouseButton::left, false, 2)}); });
    after(600ms, [this] {
      std::vector<int> counts;
      for (const auto& event : seen(Type::buttonDown)) counts.push_back(event.clickCount);
      // One recorded press with a click count of 2 is enough. The counts of all presses go into
      // the reason.
      conclude(run_.findings.doubleClickOK, std::ranges::count(counts, 2) > 0,
               fmt::format("双击注入：clickState=[{}]", fmt::join(counts, ", ")));
    });
  }
};

class KeyboardCheck final : public InputCheck {
 public:
  using InputCheck::InputCheck;

  void begin() override {
    bool& finding = run_.findings.keyboardOK;
    if (const auto holder = secureInputHolder()) {
      run_.findings.keyboardSkipped = true;
      // While a process holds secure input, the check counts as passed. Only keyboardSkipped tells
      // this from a real success.
      return conclude(
          finding, true,
          fmt::format("键盘注入：系统 Secure Input 被进程 {} 占用，本轮跳过；关闭密码/安全输入后重测",
                      *holder));
    }
    if (!watch(EventTap::Mode::listen)) return conclude(finding, false, "键盘注入：无法创建事件监听");

    report("injecting keyboard (⌘F20)");
    send({Remote::key(f20, true, ModifierFlag::command)});
    // The key-up leaves Command held, and it would be on every later click.
    after(250ms, [this] { send({Remote::key(f20, false, ModifierFlag::command), Remote::flags(0)}); });
    after(900ms, [this] { evaluate(); });
  }

 private:
  static constexpr KeyCode f20 = 90;

  void evaluate() {
    auto presses = seen(Type::keyDown);
    // The tap also records what the user types meanwhile, so other keys are dropped before the
    // presses are judged.
    std::erase_if(presses, [](const InputEvent& event) { return event.keyCode != f20; });
    const bool passed = !presses.empty() && hasCommand(presses.back());
    conclude(run_.findings.keyboardOK, passed,
             fmt::format("键盘注入：捕获 {} 个按键，⌘ 修饰 {}", presses.size(), passed));
  }
};

class ExtendedInputCheck final : public InputCheck {
 public:
  using InputCheck::InputCheck;

  void begin() override {
    pointerAtStart_ = pointerLocation();
    if (!watch(EventTap::Mode::swallowClicksAndModifiers)) {
      return conclude(run_.findings.extendedOK, false, "扩展输入：无法创建鼠标/滚轮事件监听");
    }
    report("injecting extended input (right/middle/drag/scroll/command-click)");
    // The timers below all count from the start: clicks at 150 ms, the drag at 380, the scroll at
    // 580, the Command-click at 740 and the verdict at 1050. The order matters, because evaluate
    // expects the plain left click to be the first press and the Command-click to be the last.
    send({Remote::mouseMove(0.3, 0.3)});
    after(150ms, [this] {
      for (auto which : {MouseButton::left, MouseButton::right, MouseButton::other}) click(which);
    });
    after(380ms, [this] {
      // The move comes between press and release, so the desktop should deliver it as a drag and
      // not as a plain move.
      send({button(MouseButton::left, true), Remote::mouseMove(0.5, 0.5), button(MouseButton::left, false)});
    });
    after(580ms, [this] { send({Remote::scroll(0, -40)}); });
    after(740ms, [this] {
      send({Remote::flags(ModifierFlag::command)});
      click(MouseButton::left);
      // Releases Command again, or it would stay held for whatever input follows.
      send({Remote::flags(0)});
    });
    after(1050ms, [this] { evaluate(); });
  }

 private:
  bool sawClick(MouseButton which) const {
    return !seen(Type::buttonDown, which).empty() && !seen(Type::buttonUp, which).empty();
  }

  void evaluate() {
    const bool right = sawClick(MouseButton::right);
    const bool middle = sawClick(MouseButton::other);
    const bool drag = !seen(Type::dragged).empty();
    const bool dragPosition = seenAt(Type::dragged, onMainDisplay(0.5, 0.5));
    // Any value but zero passes. The number itself only goes into the reason.
    const int scroll = last(Type::scroll).scrollY;
    // The first click shows that Command was not simply stuck.
    const auto clicks = seen(Type::buttonDown);
    // Of the left presses, the first must lack Command and the last must have it. If only the
    // Command-click was recorded, it is both first and last, and the check fails.
    const bool commandClick = !clicks.empty() && !hasCommand(clicks.front()) && hasCommand(clicks.back());
    // The tag shows that the last left press came from the injector and not from a real mouse.
    const bool marker = last(Type::buttonDown).marker == InputInjector::injectedEventTag;

    // The flag `drag` is left out because dragPosition already needs a drag event. In the reason,
    // the two together tell a missing drag from one in the wrong place.
    const bool passed = right && middle && dragPosition && scroll != 0 && commandClick && marker;
    run_.findings.extendedReason =
        fmt::format("{}右键 {}，中键 {}，拖拽 {}/位置 {}，滚轮 {}/{}，修饰键点击 {}，注入标记 {}",
                    passed ? "扩展输入：" : "扩展输入失败：", right, middle, drag, dragPosition, scroll != 0,
                    scroll, commandClick, marker);
    conclude(run_.findings.extendedOK, passed, run_.findings.extendedReason);
  }
};

}  // namespace

std::shared_ptr<Phase> mouseMoveCheck(Run& run) {
  return std::make_shared<MouseMoveCheck>(run);
}

std::shared_ptr<Phase> doubleClickCheck(Run& run) {
  return std::make_shared<DoubleClickCheck>(run);
}

std::shared_ptr<Phase> keyboardCheck(Run& run) {
  return std::make_shared<KeyboardCheck>(run);
}

std::shared_ptr<Phase> extendedInputCheck(Run& run) {
  return std::make_shared<ExtendedInputCheck>(run);
}

}  // namespace qel::selfTest
