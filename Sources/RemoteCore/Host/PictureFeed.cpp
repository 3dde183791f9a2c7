#include "RemoteCore/Host/PictureFeed.h"

namespace qel {
namespace {

// Longer than the gap between two frames of a film, so that moving pictures are never repeated.
constexpr Duration repeatInterval = 70ms;
constexpr int repeatCount = 6;

}  // namespace

bool PictureFeed::offer(PixelBufferRef picture, Duration pts) {
  const std::lock_guard guard(lock_);
  newest_ = std::move(picture);
  const bool encoded = encodeNewest(pts);
  repeatLater(repeatCount);
  return encoded;
}

void PictureFeed::refresh() {
  const std::lock_guard guard(lock_);
  if (!newest_) return;
  encodeNewest(Clock::now().time_since_epoch());
  repeatLater(repeatCount);
}

bool PictureFeed::encodeNewest(Duration pts) {
  // A picture can be captured just before a repeat and offered just after it; encoders want time to rise.
  lastPts_ = std::max<Duration>(pts, lastPts_ + 1us);
  return encode_(newest_, lastPts_);
}

void PictureFeed::repeatLater(int count) {
  nextRepeat_ = queue_.postAfter(repeatInterval, weakly(this, [this, count, previousPts = lastPts_] {
                                   const std::lock_guard guard(lock_);
                                   if (lastPts_ != previousPts)
                                     return;  // A new picture came while we waited for the lock.
                                   // A repeat that finds no room is not used up.
                                   const int left =
                                       encodeNewest(Clock::now().time_since_epoch()) ? count - 1 : count;
                                   if (left > 0) repeatLater(left);
                                 }));
}

}  // namespace qel
