#pragma once

#include <functional>
#include <memory>

#include "Platform/InputEvent.h"

namespace qel {

/// Takes the physical mice away from the desktop until it is dropped or the process ends. Their events reach
/// only us and no longer move the pointer, while posted events work as ever. Main thread only.
class MouseGrab {
 public:
  /// Both run on the main queue, and must not drop the grab.
  struct Callbacks {
    std::function<void(const InputEvent&)> onEvent;
    /// A mouse is out of our hands.
    std::function<void()> onDisabled;
  };

  /// Null when the desktop does not allow it.
  static std::unique_ptr<MouseGrab> start(Callbacks callbacks);
  virtual ~MouseGrab() = default;

  /// Tries again after `onDisabled`.
  virtual void enable() = 0;
  /// Sets the location that the next events continue from.
  virtual void warp(Point location) = 0;
};

}  // namespace qel
