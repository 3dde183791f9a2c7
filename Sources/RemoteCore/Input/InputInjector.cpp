#include "RemoteCore/Input/InputInjector.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qel {
namespace {

constexpr KeyCode keyCodeLimit = 128;
constexpr double scrollLimit = 1'000'000;

/// Each modifier with its bit on the wire and the key that a change of it is reported with.
struct ModifierKey {
  std::uint8_t bit;
  ModifierFlags flag;
  KeyCode key;
};

constexpr ModifierKey modifierKeys[] = {
    {ModifierFlag::shift, modifier::shift, keyCode::shift},
    {ModifierFlag::control, modifier::control, keyCode::control},
    {ModifierFlag::option, modifier::option, keyCode::option},
    {ModifierFlag::command, modifier::command, keyCode::command},
    {ModifierFlag::capsLock, modifier::capsLock, keyCode::capsLock},
    {ModifierFlag::function, modifier::function, keyCode::function},
};

bool areFinite(double x, double y) {
  return std::isfinite(x) && std::isfinite(y);
}

double clampToSpan(double value, int start, int length) {
  return std::clamp<double>(value, start, start + std::max(length - 1, 0));
}

int takeWholePixels(double& accumulated, double delta) {
  double whole = 0;
  accumulated = std::modf(std::clamp(accumulated + delta, -scrollLimit, scrollLimit), &whole);
  return static_cast<int>(whole);
}

template <class Value>
void setMember(std::set<Value>& set, Value value, bool isMember) {
  if (isMember) {
    set.insert(value);
  } else {
    set.erase(value);
  }
}

}  // namespace

std::shared_ptr<InputInjector> InputInjector::create(std::uint32_t displayID,
                                                     std::function<bool()> secureInputActive) {
  const std::shared_ptr<InputInjector> injector(new InputInjector(std::move(secureInputActive)));
  injector->reset(displayID);
  return injector;
}

InputInjector::InputInjector(std::function<bool()> secureInputActive)
    : secureInputActive_(std::move(secureInputActive)) {}

void InputInjector::handle(const RemoteInputEvent& event) {
  queue_.post(weakly(
      this, [this, event] { std::visit([this](const auto& action) { inject(action); }, event.action); }));
}

void InputInjector::reset(std::uint32_t displayID) {
  queue_.post([this, alive = shared_from_this(), displayID] {
    releaseButtons();
    const ModifierFlags old = std::exchange(flags_, 0);
    releaseKeys(pressedKeys_);
    postFlagChanges(old);
    retarget(displayID);
  });
}

void InputInjector::follow(std::uint32_t displayID) {
  queue_.post(weakly(this, [this, displayID] {
    const auto monitors = listMonitors();
    if (std::ranges::find(monitors, bounds_) == monitors.end()) retarget(displayID);
  }));
}

void InputInjector::releaseAll() {
  queue_.post([alive = shared_from_this()] { alive->releaseEverything(); });
}

bool InputInjector::waitUntilIdle(Duration limit) const {
  return queue_.waitUntilIdle(limit);
}

void InputInjector::setOnSecureInputBlocked(Work onSecureInputBlocked) {
  queue_.post(weakly(this, [this, work = std::move(onSecureInputBlocked)] { onSecureInputBlocked_ = work; }));
}

bool InputInjector::isSecureInputActive() {
  return secureInputHolder().has_value();
}

ModifierFlags InputInjector::cgFlags(std::uint8_t from) {
  ModifierFlags flags = 0;
  for (const ModifierKey& modifier : modifierKeys) {
    if (from & modifier.bit) flags |= modifier.flag;
  }
  return flags;
}

std::uint8_t InputInjector::protocolFlags(ModifierFlags from) {
  std::uint8_t byte = 0;
  for (const ModifierKey& modifier : modifierKeys) {
    if (from & modifier.flag) byte |= modifier.bit;
  }
  return byte;
}

void InputInjector::inject(const RemoteInputEvent::MouseMove& move) {
  if (!areFinite(move.x, move.y)) return;
  moveCursor({bounds_.x + std::clamp(move.x, 0.0, 1.0) * bounds_.width,
              bounds_.y + std::clamp(move.y, 0.0, 1.0) * bounds_.height});
}

void InputInjector::inject(const RemoteInputEvent::MouseMoveRelative& move) {
  if (areFinite(move.dx, move.dy)) moveCursor({lastPoint_.x + move.dx, lastPoint_.y + move.dy});
}

void InputInjector::inject(const RemoteInputEvent::MouseButton& button) {
  if (button.button > static_cast<std::uint8_t>(MouseButton::other)) return;
  const auto which = static_cast<MouseButton>(button.button);
  setMember(pressedButtons_, which, button.down);
  post({.type = button.down ? InputEvent::Type::buttonDown : InputEvent::Type::buttonUp,
        .button = which,
        .clickCount = std::max<int>(button.clickCount, 1)});
}

void InputInjector::inject(const RemoteInputEvent::Scroll& scroll) {
  if (!areFinite(scroll.dx, scroll.dy)) return;
  const int x = takeWholePixels(scrollAccum_.x, scroll.dx);
  const int y = takeWholePixels(scrollAccum_.y, scroll.dy);
  if (x != 0 || y != 0) post({.type = InputEvent::Type::scroll, .scrollX = x, .scrollY = y});
}

void InputInjector::inject(const RemoteInputEvent::Key& key) {
  if (key.keyCode >= keyCodeLimit || refusesKeys()) return;
  flags_ = cgFlags(key.flags);
  setMember(isModifierKey(key.keyCode) ? pressedModifierKeys_ : pressedKeys_, key.keyCode, key.down);
  postKey(key.keyCode, key.down);
}

void InputInjector::inject(const RemoteInputEvent::Flags& flags) {
  if (!refusesKeys()) postFlagChanges(std::exchange(flags_, cgFlags(flags.flags)));
}

bool InputInjector::refusesKeys() {
  if (!secureInputActive_()) return false;
  releaseEverything();
  if (onSecureInputBlocked_) onSecureInputBlocked_();
  return true;
}

void InputInjector::releaseButtons() {
  scrollAccum_ = {};
  for (const MouseButton button : std::exchange(pressedButtons_, {})) {
    post({.type = InputEvent::Type::buttonUp, .button = button, .clickCount = 1});
  }
}

void InputInjector::releaseKeys(std::set<KeyCode>& keys) {
  for (const KeyCode key : std::exchange(keys, {})) postKey(key, false);
}

void InputInjector::releaseEverything() {
  releaseButtons();
  const ModifierFlags old = std::exchange(flags_, 0);
  releaseKeys(pressedKeys_);
  releaseKeys(pressedModifierKeys_);
  postFlagChanges(old);
}

void InputInjector::retarget(std::uint32_t displayID) {
  const auto monitors = listMonitors();
  const auto found = std::ranges::find(monitors, displayID, &Monitor::id);
  bounds_ = found == monitors.end() ? Monitor{} : *found;
  lastPoint_ = {bounds_.x + bounds_.width / 2.0, bounds_.y + bounds_.height / 2.0};
}

void InputInjector::moveCursor(Point to) {
  lastPoint_ = {clampToSpan(to.x, bounds_.x, bounds_.width), clampToSpan(to.y, bounds_.y, bounds_.height)};
  if (pressedButtons_.empty()) return post({.type = InputEvent::Type::moved});
  post({.type = InputEvent::Type::dragged, .button = *pressedButtons_.begin()});
}

void InputInjector::postFlagChanges(ModifierFlags old) {
  for (const ModifierKey& modifier : modifierKeys) {
    if ((old ^ flags_) & modifier.flag) postKey(modifier.key, flags_ & modifier.flag);
  }
}

void InputInjector::postKey(KeyCode key, bool down) {
  using enum InputEvent::Type;
  if (isModifierKey(key)) return post({.type = flagsChanged, .keyCode = key, .modifierDown = down});
  post({.type = down ? keyDown : keyUp, .keyCode = key});
}

void InputInjector::post(InputEvent event) {
  if (!eventSource_) eventSource_ = EventPoster::open();
  if (!eventSource_) return;
  event.location = lastPoint_;
  event.flags = flags_;
  event.marker = injectedEventTag;
  eventSource_->post(event);
}

}  // namespace qel
