#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>

#include "Platform/InputEvent.h"

namespace qel {

/// Posts events to the desktop as if they came from its own mouse and keyboard. For one thread at a time.
///
/// The modifiers really held follow each event's flags. A key that is held repeats only when its key-down is
/// posted again. Whatever is still held when the poster is dropped is released.
class EventPoster {
 public:
  /// Null when the desktop accepts no posted events.
  static std::unique_ptr<EventPoster> open();
  virtual ~EventPoster() = default;

  /// Returns once the desktop has taken the event.
  virtual void post(const InputEvent& event) = 0;
};

/// The process that has turned on Secure Input, which keeps posted keys out of a password field.
std::optional<pid_t> secureInputHolder();

}  // namespace qel
