#pragma once

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <vector>

#include "Platform/Linux/Capture/Area.h"

namespace qel {

/// A child of the root window: a window manager's frame with what it holds, or a menu, tool tip or the like.
struct TopLevel {
  Window id;
  /// With the border.
  Area area;
  int border;
  Visual* visual;
  /// Of any process that runs this program.
  bool isOurs;
};

/// The top-level windows on screen. It asks the server only about those that have changed, which it learns
/// from the root's substructure events.
class WindowStack {
 public:
  explicit WindowStack(Display* display);

  /// False for an event that says nothing about the stack.
  bool handle(const XEvent& event);
  bool isOutOfDate() const { return isOutOfDate_; }
  /// From the bottom up.
  std::vector<TopLevel> read();

 private:
  std::optional<TopLevel> examine(Window window);
  bool isOurs(Window topLevel) const;

  Display* display_;
  Atom processAtom_;
  Atom stateAtom_;
  bool isOutOfDate_ = true;
  /// Nothing for a window that doesn't show.
  std::map<Window, std::optional<TopLevel>> known_;
};

}  // namespace qel
