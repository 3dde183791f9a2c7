/*
 * Moves are held first, then sent at once if forced or due, or else by a delayed `flush`; modifier
 * states skip the holding and go out when forced or changed.
 */
#include "RemoteCore/Input/PointerEventDispatcher.h"

namespace qel {

void PointerEventDispatcher::sendMove(double x, double y, bool force) {
  pendingMove_ = Point{x, y};
  if (force || !lastMoveSentAt_ || Clock::now() - *lastMoveSentAt_ >= moveInterval) return flush();
  pendingFlush_ = mainQueue().postAfter(flushDelay, [this] { flush(); });
}

void PointerEventDispatcher::flush() {
  if (!pendingMove_) return;
  // Copied because `cancel` empties `pendingMove_` before the event goes out.
  const Point move = *pendingMove_;
  cancel();
  lastMoveSentAt_ = Clock::now();
  if (onEvent) onEvent(RemoteInputEvent::mouseMove(move.x, move.y));
}

void PointerEventDispatcher::cancel() {
  pendingFlush_.cancel();
  pendingMove_.reset();
}

void PointerEventDispatcher::sendFlags(std::uint8_t flags, bool force) {
  if (!force && lastFlags_ == flags) return;
  lastFlags_ = flags;
  if (onEvent) onEvent(RemoteInputEvent::flags(flags));
}

}  // namespace qel
