/*
 * Reads and moves the shared pointer. queryPointer works on the caller's display, while the other
 * functions use a connection kept for each thread; without a working one they return nothing, no
 * flags, or do not move.
 */
#include "Platform/Linux/Input/XPointer.h"

#include <cmath>

#include "Platform/Linux/Input/XEvents.h"
#include "Platform/Linux/XConnection.h"
#include "Platform/Pointer.h"

namespace qel {
namespace {

// Kept open, because relative mode comes here for every move of the mouse.
Display* pointerDisplay() {
  // Opened on a thread's first call and kept until the thread ends. A failed or lost connection is
  // not replaced.
  thread_local const auto connection = XConnection::open();
  return connection && !connection->isLost() ? connection->display() : nullptr;
}

/// To a place in `origin`, or by an offset when there is none.
void warp(Display* display, Window origin, double x, double y) {
  XWarpPointer(display, None, origin, 0, 0, 0, 0, static_cast<int>(std::lround(x)),
               static_cast<int>(std::lround(y)));
  // Waits until the server has carried out the move, so a query that follows sees it.
  XSync(display, False);
}

}  // namespace

PointerState queryPointer(Display* display) {
  Window window = None;
  int x = 0, y = 0, unused = 0;
  unsigned state = 0;
  XQueryPointer(display, DefaultRootWindow(display), &window, &window, &x, &y, &unused, &unused, &state);
  return {{static_cast<double>(x), static_cast<double>(y)}, state};
}

std::optional<Point> pointerLocation() {
  Display* display = pointerDisplay();
  return display ? std::optional(queryPointer(display).location) : std::nullopt;
}

void warpPointer(Point location) {
  if (Display* display = pointerDisplay()) warp(display, DefaultRootWindow(display), location.x, location.y);
}

std::optional<Point> exchangePointerLocation(Point location) {
  Display* display = pointerDisplay();
  if (!display) return std::nullopt;
  const Point old = queryPointer(display).location;
  // Moves by the difference: from (100, 200) to (130, 190) the offset is (30, -10). Motion that
  // arrives after the query is thus added to, not overwritten.
  if (old != location) warp(display, None, location.x - old.x, location.y - old.y);
  return old;
}

ModifierFlags currentModifierFlags() {
  Display* display = pointerDisplay();
  return display ? flagsOfState(queryPointer(display).state) : 0;
}

}  // namespace qel
