#include "Platform/KeyTranslator.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include "Platform/Linux/Input/KeyTable.h"
#include "Platform/Linux/Input/XEvents.h"
#include "Platform/Pointer.h"

namespace qel {
namespace {

// By symbol and not by position, so that a Caps Lock key that the user has made Control counts as Control.
std::uint32_t maskOfSymbol(std::uint32_t symbol) {
  switch (symbol) {
    case XK_Shift_L:
    case XK_Shift_R: return ShiftMask;
    case XK_Control_L:
    case XK_Control_R: return ControlMask;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return Mod1Mask;
    case XK_Super_L:
    case XK_Super_R: return Mod4Mask;
    case XK_ISO_Level3_Shift: return Mod5Mask;
    default: return 0;
  }
}

}  // namespace

std::optional<InputEvent> KeyTranslator::translate(const NativeKeyEvent& key) {
  // X reports the state as it was before the event; ours is the state after it.
  std::erase_if(held_, [&](const auto& held) { return !(key.modifiers & held.second); });
  const std::uint32_t locked = state_ & LockMask;
  state_ = key.modifiers;
  if (key.symbol == XK_Caps_Lock) {
    // For us the press switches it either way, while X switches it off only with the release.
    state_ = key.down ? state_ ^ LockMask : (state_ & ~LockMask) | locked;
  } else if (!key.down) {
    const auto released = held_.extract(key.scanCode);
    state_ &= ~(released ? released.mapped() : maskOfSymbol(key.symbol));
  } else if (const std::uint32_t mask = maskOfSymbol(key.symbol)) {
    held_[key.scanCode] = mask;
  }
  for (const auto& [scanCode, mask] : held_) state_ |= mask;

  const auto code = fromXKey(key.scanCode);
  if (!code || (code == keyCode::capsLock && key.symbol == XK_Caps_Lock && !key.down)) return std::nullopt;
  using Type = InputEvent::Type;
  InputEvent event{
      .type = key.down ? Type::keyDown : Type::keyUp, .keyCode = *code, .flags = flagsOfState(state_)};
  if (dependsOnNumLock(*code) && !(state_ & numLockMask)) event.flags |= modifier::function;
  if (modifier::carriedBy(*code)) {
    event.type = Type::flagsChanged;
    event.modifierDown = key.down;
  }
  return event;
}

void KeyTranslator::restart() {
  held_.clear();
  state_ = stateOfFlags(currentModifierFlags() & modifier::capsLock);
}

ModifierFlags KeyTranslator::unreportedFlags() const {
  return flagsOfState(state_ & (LockMask | Mod5Mask));
}

}  // namespace qel
