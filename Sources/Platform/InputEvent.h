#pragma once

#include <cstdint>

#include "Platform/Point.h"

namespace qel {

/// A key by its position on the keyboard: a Mac virtual key code, as on the wire.
using KeyCode = std::uint16_t;

namespace keyCode {
constexpr KeyCode q = 12;
constexpr KeyCode k = 40;
constexpr KeyCode escape = 53;
constexpr KeyCode rightCommand = 54;
constexpr KeyCode command = 55;
constexpr KeyCode shift = 56;
constexpr KeyCode capsLock = 57;
constexpr KeyCode option = 58;
constexpr KeyCode control = 59;
constexpr KeyCode rightShift = 60;
constexpr KeyCode rightOption = 61;
constexpr KeyCode rightControl = 62;
constexpr KeyCode function = 63;
}  // namespace keyCode

using ModifierFlags = std::uint64_t;

namespace modifier {
constexpr ModifierFlags capsLock = 0x10000;
constexpr ModifierFlags shift = 0x20000;
constexpr ModifierFlags control = 0x40000;
constexpr ModifierFlags option = 0x80000;
constexpr ModifierFlags command = 0x100000;
constexpr ModifierFlags function = 0x800000;

constexpr bool holdsAll(ModifierFlags flags, ModifierFlags wanted) {
  return (flags & wanted) == wanted;
}

/// The flag that a key carries; 0 for a key that is no modifier.
constexpr ModifierFlags carriedBy(KeyCode key) {
  constexpr ModifierFlags flags[] = {command, command, shift,  capsLock, option,
                                     control, shift,   option, control,  function};
  return key >= keyCode::rightCommand && key <= keyCode::function ? flags[key - keyCode::rightCommand] : 0;
}
}  // namespace modifier

/// Numbered as on the wire.
enum class MouseButton : std::uint8_t { left, right, other };

/// How far one notch of a mouse wheel scrolls.
constexpr int scrollPixelsPerNotch = 10;

/// A mouse or keyboard event of the desktop, to be posted or as it was seen.
struct InputEvent {
  enum class Type { moved, dragged, buttonDown, buttonUp, scroll, keyDown, keyUp, flagsChanged };

  Type type = Type::moved;
  /// Of the pointer, in the desktop's pixels.
  Point location;
  /// The one that is dragged, pressed or released.
  MouseButton button = MouseButton::left;
  int clickCount = 0;
  /// In pixels; positive is towards the left and the top.
  int scrollX = 0;
  int scrollY = 0;
  KeyCode keyCode = 0;
  /// Whether the modifier key of a `flagsChanged` event went down.
  bool modifierDown = false;
  /// The modifiers in force once the event has happened.
  ModifierFlags flags = 0;
  /// Whatever the poster wants event taps to know the event by; 0 on the user's own events.
  std::int64_t marker = 0;
};

}  // namespace qel
