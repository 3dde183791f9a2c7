#pragma once

#include <X11/Xlib.h>

#include "Platform/Point.h"

namespace qel {

struct PointerState {
  Point location;
  /// Modifiers and buttons.
  unsigned state = 0;
};

PointerState queryPointer(Display* display);

}  // namespace qel
