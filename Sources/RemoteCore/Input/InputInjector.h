#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "Platform/Displays.h"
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
  /// Looks up where the display lies by now. What is held stays held.
  void follow(std::uint32_t displayID);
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

  void inject(const RemoteInputEvent::MouseMove& move);
  void inject(const RemoteInputEvent::MouseMoveRelative& move);
  void inject(const RemoteInputEvent::MouseButton& button);
  void inject(const RemoteInputEvent::Scroll& scroll);
  void inject(const RemoteInputEvent::Key& key);
  void inject(const RemoteInputEvent::Flags& flags);

  bool refusesKeys();
  void releaseButtons();
  void releaseKeys(std::set<KeyCode>& keys);
  void releaseEverything();
  void retarget(std::uint32_t displayID);
  void moveCursor(Point to);
  void postFlagChanges(ModifierFlags old);
  void postKey(KeyCode key, bool down);
  void post(InputEvent event);

  const SerialQueue queue_{"qel.input.injector"};

  // All of these belong to the queue.
  const std::function<bool()> secureInputActive_;
  Work onSecureInputBlocked_;
  std::unique_ptr<EventPoster> eventSource_;
  Monitor bounds_;
  /// Keeps its fractions, so that slow relative moves add up.
  Point lastPoint_;
  /// Less than a pixel, not posted yet.
  Point scrollAccum_;
  ModifierFlags flags_ = 0;
  std::set<MouseButton> pressedButtons_;
  std::set<KeyCode> pressedKeys_;
  std::set<KeyCode> pressedModifierKeys_;
};

}  // namespace qel
