#include "RemoteCore/Host/PictureFeed.h"

#include <utility>

namespace qel {
namespace {

// Longer than the gap between two frames of a film, so that moving pictures are never repeated.
constexpr Duration firstRepeatDelay = 70ms;
constexpr Duration repeatInterval = 35ms;
// Each repeat brings one frame's share of the bit rate. A page of dense text needs about this many.
constexpr int repeatCount = 12;

}  // namespace

bool PictureFeed::offer(PixelBufferRef picture, Duration pts) {
  const std::lock_guard guard(lock_);
  newest_ = std::move(picture);
  const bool encoded = encodeNewest(pts);
  beginRepeats();
  return encoded;
}

void PictureFeed::refresh() {
  const std::lock_guard guard(lock_);
  if (!newest_) return;
  encodeNewest(Clock::now().time_since_epoch());
  beginRepeats();
}

void PictureFeed::noteKeyframe() {
  const std::lock_guard guard(lock_);
  // Only once, or an encoder that makes keyframes very often would keep the repeats going for ever.
  if (!std::exchange(mayBeginAgain_, false)) return;
  if (std::exchange(repeatsLeft_, repeatCount) == 0) repeatAfter(repeatInterval);
}

bool PictureFeed::encodeNewest(Duration pts) {
  // A picture can be captured just before a repeat and offered just after it; encoders want time to rise.
  lastPts_ = std::max<Duration>(pts, lastPts_ + 1us);
  return encode_(newest_, lastPts_);
}

void PictureFeed::beginRepeats() {
  repeatsLeft_ = repeatCount;
  mayBeginAgain_ = true;
  repeatAfter(firstRepeatDelay);
}

void PictureFeed::repeatAfter(Duration delay) {
  const auto repeat = [this, previousPts = lastPts_] {
    const std::lock_guard guard(lock_);
    if (lastPts_ != previousPts) return;  // A new picture came while we waited for the lock.
    // A repeat that finds no room is not used up.
    if (encodeNewest(Clock::now().time_since_epoch())) --repeatsLeft_;
    if (repeatsLeft_ > 0) repeatAfter(repeatInterval);
  };
  nextRepeat_ = queue_.postAfter(delay, weakly(this, repeat));
}

}  // namespace qel
