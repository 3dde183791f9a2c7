#pragma once

#include <optional>

#include "Platform/InputEvent.h"

namespace qel {

/// Where the pointer is, in the desktop's pixels. Empty without a desktop.
std::optional<Point> pointerLocation();

void warpPointer(Point location);

/// Warps the pointer and returns where it was. What the user moves it by between the reading and the warp is
/// kept as an offset from `location`, so repeated calls add up to exactly the user's movement.
std::optional<Point> exchangePointerLocation(Point location);

/// The modifiers in force on the desktop right now.
ModifierFlags currentModifierFlags();

}  // namespace qel
