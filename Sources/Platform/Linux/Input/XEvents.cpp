/*
 * Translates between X's button numbers and modifier bits and the program's own input events,
 * without any display or stored state. One table of modifier pairs serves both directions, so a
 * row added there changes flagsOfState and stateOfFlags together. pointerEvent builds on these
 * helpers to turn one raw pointer event into an InputEvent, or into nothing.
 */
#include "Platform/Linux/Input/XEvents.h"

#include <X11/X.h>

#include <utility>

namespace qel {
namespace {

// Where every XKB layout puts them. Mod5 is AltGr, which is the right Option key by another name.
constexpr std::pair<unsigned, ModifierFlags> modifierMasks[] = {
    {ShiftMask, modifier::shift}, {LockMask, modifier::capsLock}, {ControlMask, modifier::control},
    {Mod1Mask, modifier::option}, {Mod4Mask, modifier::command},  {Mod5Mask, modifier::option},
};

// A motion event names no button, so the held one is read from the state. With several held, left
// wins over right and right over middle.
std::optional<MouseButton> draggedButton(unsigned state) {
  if (state & Button1Mask) return MouseButton::left;
  if (state & Button3Mask) return MouseButton::right;
  if (state & Button2Mask) return MouseButton::other;
  return std::nullopt;
}

MouseButton fromXButton(unsigned button) {
  if (button == xButton::left) return MouseButton::left;
  return button == xButton::right ? MouseButton::right : MouseButton::other;
}

}  // namespace

// Indexed by the enumerator's value, so the array must keep the order of MouseButton.
unsigned toXButton(MouseButton button) {
  constexpr unsigned buttons[] = {xButton::left, xButton::right, xButton::middle};
  return buttons[static_cast<int>(button)];
}

ModifierFlags flagsOfState(unsigned state) {
  ModifierFlags flags = 0;
  for (const auto& [mask, flag] : modifierMasks) {
    if (state & mask) flags |= flag;
  }
  return flags;
}

// Not an exact inverse of flagsOfState: option stands in two rows, so a state of Mod1Mask (0x08)
// becomes option and comes back as 0x88, with Mod5Mask added.
unsigned stateOfFlags(ModifierFlags flags) {
  unsigned state = 0;
  for (const auto& [mask, flag] : modifierMasks) {
    if (flags & flag) state |= mask;
  }
  return state;
}

std::optional<InputEvent> pointerEvent(int xType, unsigned button, Point location, unsigned state) {
  using Type = InputEvent::Type;
  InputEvent event{.location = location, .flags = flagsOfState(state)};
  if (xType == MotionNotify) {
    const auto dragged = draggedButton(state);
    event.type = dragged ? Type::dragged : Type::moved;
    event.button = dragged.value_or(MouseButton::left);
  } else if (button >= xButton::wheelUp && button <= xButton::wheelRight) {
    if (xType == ButtonRelease) return std::nullopt;
    event.type = Type::scroll;
    // Each comparison counts as 0 or 1, so wheelLeft gives plus one notch, wheelRight minus one,
    // and the vertical buttons zero.
    event.scrollX = scrollPixelsPerNotch * ((button == xButton::wheelLeft) - (button == xButton::wheelRight));
    event.scrollY = scrollPixelsPerNotch * ((button == xButton::wheelUp) - (button == xButton::wheelDown));
  } else {
    event.type = xType == ButtonPress ? Type::buttonDown : Type::buttonUp;
    event.button = fromXButton(button);
  }
  return event;
}

}  // namespace qel
