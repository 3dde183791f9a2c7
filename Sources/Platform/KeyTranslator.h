#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "Platform/InputEvent.h"

namespace qel {

/// A key event in the window system's own terms, as a toolkit hands it on.
struct NativeKeyEvent {
  std::uint32_t scanCode = 0;
  std::uint32_t symbol = 0;
  std::uint32_t modifiers = 0;
  bool down = false;
};

/// Turns one keyboard's native events into ours. Give it every event, in order.
class KeyTranslator {
 public:
  /// Empty for a key that has no code, and for the release of Caps Lock, which changes nothing.
  std::optional<InputEvent> translate(const NativeKeyEvent& key);

  /// Starts afresh from the keyboard's present state, after events have gone elsewhere.
  void restart();

  /// The modifiers in force that a toolkit's mouse events don't report: Caps Lock and AltGr.
  ModifierFlags unreportedFlags() const;

 private:
  std::uint32_t state_ = 0;
  /// The modifier keys that are down, by scan code, each with its bit of the state.
  std::map<std::uint32_t, std::uint32_t> held_;
};

}  // namespace qel
