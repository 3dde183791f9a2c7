#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "Platform/EventPoster.h"
#include "Platform/Queue.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"

namespace qel {

/// Turns the controller's input into events on the shared display, and remembers what it holds down so that
/// all of it can be released. Usable from any thread; the work is done on a queue of its own.
class InputInjector : public std::enable_shared_from_this<InputInjector> {
 public:
  /// The marker of every event posted here: "QELR".
  static constexpr std::int64_t injectedEventTag = 'Q' << 24 | 'E' << 16 | 'L' << 8 | 'R';

  static std::shared_ptr<InputInjector> create(std::uint32_t displayID,
                                               std::function<bool()> secureInputActive = isSecureInputActive);

  void handle(const RemoteInputEvent& event);
  /// Releases buttons, keys and flags, and aims at another display.
  void reset(std::uint32_t displayID);
  /// Happens even when the injector is dropped right afterwards.
  void releaseAll();
  /// Blocks until the desktop has taken everything asked for so far; false when `limit` passed first.
  bool waitUntilIdle(Duration limit) const;

  /// The callback runs on the injector's queue whenever a key was refused.
  void setOnSecureInputBlocked(Work onSecureInputBlocked);

  static bool isSecureInputActive();
  /// From the wire's modifier byte to the desktop's flags, and back.
  static ModifierFlags cgFlags(std::uint8_t from);
  static std::uint8_t protocolFlags(ModifierFlags from);
  static bool isModifierKey(KeyCode key) { return modifier::carriedBy(key) != 0; }

 private:
  explicit InputInjector(std::function<bool()> secureInputActive);

  SerialQueue queue_{"qel.input.injector"};
};

}  // namespace qel
