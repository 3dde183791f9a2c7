#pragma once

#include <X11/Xlib.h>

namespace qel {

/// Follows whether a compositing manager draws the screen in the server's place, and with what wallpaper. It
/// needs the root's property events.
class Compositor {
 public:
  explicit Compositor(Display* display);

  /// True for an event that tells of a change in either.
  bool handle(const XEvent& event);

  bool isRunning() const { return isRunning_; }
  /// None if no program has published one.
  Pixmap wallpaper() const { return wallpaper_; }

 private:
  void refresh();

  Display* display_;
  Atom selection_;
  Atom wallpaperAtom_;
  int selectionEventType_;
  bool isRunning_ = false;
  Pixmap wallpaper_ = None;
};

}  // namespace qel
