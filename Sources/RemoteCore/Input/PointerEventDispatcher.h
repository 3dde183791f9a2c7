#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/Point.h"
#include "Platform/Queue.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"

namespace qel {

/// Thins out absolute pointer moves without losing the last one, and drops modifier states that repeat.
/// Main thread only.
class PointerEventDispatcher {
 public:
  std::function<void(const RemoteInputEvent&)> onEvent;
  /// The least time between two emitted moves.
  Duration moveInterval = 8ms;
  /// How long a held move waits for a newer one.
  Duration flushDelay = 12ms;

  PointerEventDispatcher() = default;
  PointerEventDispatcher(const PointerEventDispatcher&) = delete;

  void sendMove(double x, double y, bool force);
  /// Emits the held move now, so that it comes before a click.
  void flush();
  /// Drops the held move.
  void cancel();

  void sendFlags(std::uint8_t flags, bool force);
  void resetFlags() { lastFlags_.reset(); }
  /// For flags that have gone out with a key.
  void rememberFlags(std::uint8_t flags) { lastFlags_ = flags; }

 private:
  std::optional<Instant> lastMoveSentAt_;
  std::optional<Point> pendingMove_;
  QueueSource pendingFlush_;
  std::optional<std::uint8_t> lastFlags_;
};

}  // namespace qel
