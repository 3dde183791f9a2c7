#pragma once

#include <functional>
#include <memory>

#include "Platform/InputEvent.h"

namespace qel {

/// Watches the mouse and keyboard events that the desktop really delivers, until it is dropped. Main thread
/// only.
///
/// A click count and a marker are known only for events that this process posted; others carry 0.
class EventTap {
 public:
  enum class Mode {
    listen,
    /// No application gets a press or release of the left button meanwhile, nor what the pointer does while
    /// that button is down. The keyboard is left alone.
    swallowLeftClicks,
    /// No application gets a press or release of any button, a turn of the wheel, what the pointer does while
    /// a button is down, or the press of a modifier key meanwhile. Other keys, and the release of a modifier,
    /// still arrive.
    swallowClicksAndModifiers,
    /// No application gets any mouse or keyboard event meanwhile. The pointer still moves.
    swallow,
  };
  /// Runs on the main queue, and may drop the tap.
  using Handler = std::function<void(const InputEvent&)>;

  /// Sees every event that happens after it returns. Null when the desktop allows no such tap.
  static std::unique_ptr<EventTap> start(Mode mode, Handler handler);
  virtual ~EventTap() = default;

  /// Keeps one key from the applications whenever it is pressed with at least these modifiers.
  virtual void swallowShortcut(KeyCode key, ModifierFlags modifiers) = 0;
};

}  // namespace qel
