#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <map>

#include "Platform/Linux/Capture/Scene.h"
#include "Platform/Linux/Capture/XResource.h"

namespace qel {

/// Tells drawing that changes the captured picture from drawing that doesn't: our own, or on another monitor.
///
/// The server reports each spot once until the next `rearm`, so drawing that we ignore soon costs nothing.
class ChangeWatch {
 public:
  explicit ChangeWatch(Display* display);

  /// Drawing beneath our windows never reaches the root, so the windows there are watched one by one.
  void watch(const Scene& scene);
  /// Call just before reading the screen: whatever was drawn until now is in that picture.
  void rearm();
  bool changesPicture(const XEvent& event, const Scene& scene) const;

 private:
  using Watch = XResource<XDamageDestroy>;

  Watch watchOf(Window window) const;

  Display* display_;
  int eventType_;
  Watch root_;
  std::map<Window, Watch> windows_;
  unsigned long rearmedAt_ = 0;
};

}  // namespace qel
