#pragma once

#include <optional>

#include "Platform/InputEvent.h"

namespace qel {

/// X reports the wheel as buttons, one press for each notch.
namespace xButton {
constexpr unsigned left = 1, middle = 2, right = 3;
constexpr unsigned wheelUp = 4, wheelDown = 5, wheelLeft = 6, wheelRight = 7;
}  // namespace xButton

/// Num Lock's bit in an X state mask: Mod2 in every XKB layout.
constexpr unsigned numLockMask = 1 << 4;

unsigned toXButton(MouseButton button);

/// Between our flags and the modifier bits of an X state mask.
ModifierFlags flagsOfState(unsigned state);
unsigned stateOfFlags(ModifierFlags flags);

/// What a MotionNotify, ButtonPress or ButtonRelease means to us. The end of a wheel notch means nothing.
std::optional<InputEvent> pointerEvent(int xType, unsigned button, Point location, unsigned state);

}  // namespace qel
