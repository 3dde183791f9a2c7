#include "RemoteCore/Host/PictureFeed.h"

#include <algorithm>
#include <utility>

namespace qel {
namespace {

// Longer than the gap between two frames of a film, so that moving pictures are never repeated.
constexpr Duration firstRepeatDelay = 70ms;
constexpr Duration repeatInterval = 35ms;
// The last of these comes 875 ms after the picture.
constexpr int maximumRepeats = 24;
// At 1080p, 30 Mbit/s and 60 fps, the minimum of repeats sharpens dense text to about 45 dB, and half as
// many give 38. The bits that they bring to each pixel are about what a page takes.
constexpr std::int64_t sharpenedPixels = 1920 * 1080;
constexpr std::int64_t bitsPerSharpeningRepeat = 30'000'000 / 60;

}  // namespace

int PictureFeed::repeatsFor(std::int64_t width, std::int64_t height, std::int64_t bitrate, std::int64_t fps) {
  if (bitrate <= 0 || fps <= 0) return minimumRepeats;
  // Rounded up; a repeat brings bitrate / fps bits.
  const std::int64_t share = sharpenedPixels * bitrate;
  const std::int64_t bits = minimumRepeats * bitsPerSharpeningRepeat * width * height * fps;
  const std::int64_t needed = (bits + share - 1) / share;
  return static_cast<int>(std::clamp<std::int64_t>(needed, minimumRepeats, maximumRepeats));
}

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
  if (std::exchange(repeatsLeft_, repeatCount_) == 0) repeatAfter(repeatInterval);
}

bool PictureFeed::encodeNewest(Duration pts) {
  // A picture can be captured just before a repeat and offered just after it; encoders want time to rise.
  lastPts_ = std::max<Duration>(pts, lastPts_ + 1us);
  return encode_(newest_, lastPts_);
}

void PictureFeed::beginRepeats() {
  repeatsLeft_ = repeatCount_;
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
