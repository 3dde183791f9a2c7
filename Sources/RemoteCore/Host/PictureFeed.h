#pragma once

#include <mutex>

#include "Platform/PixelBuffer.h"
#include "Platform/Queue.h"

namespace qel {

/// Passes captured pictures to the encoder, and keeps a still screen from ending on a wrong picture.
///
/// Capture is silent while nothing changes, yet the last picture may have found the encoder busy, been lost
/// on the way or been coded coarsely. So the newest one is encoded a few more times before the feed falls
/// silent too. Usable from any thread.
class PictureFeed : public std::enable_shared_from_this<PictureFeed> {
 public:
  /// False when the encoder has no room for the picture.
  using Encode = std::function<bool(const PixelBufferRef&, Duration pts)>;

  /// The repeats are timed on `queue`.
  PictureFeed(SerialQueue queue, Encode encode, int repeatCount = minimumRepeats)
      : queue_(std::move(queue)), encode_(std::move(encode)), repeatCount_(repeatCount) {}

  /// Enough repeats for a still page of dense text to come out sharp within a second. Each brings about one
  /// frame's share of the bit rate, so a frame with more pixels to a share needs more of them.
  static int repeatsFor(std::int64_t width, std::int64_t height, std::int64_t bitrate, std::int64_t fps);

  /// False when the picture was dropped.
  bool offer(PixelBufferRef picture, Duration pts);
  /// Encodes the newest picture again, starting at once: a keyframe is owed and may get no other picture.
  void refresh();
  /// A keyframe is coarse, so one that the encoder made of a late repeat must not be the last word.
  void noteKeyframe();

 private:
  // These need the lock.
  bool encodeNewest(Duration pts);
  void beginRepeats();
  void repeatAfter(Duration delay);

  static constexpr int minimumRepeats = 12;

  const SerialQueue queue_;
  const Encode encode_;
  const int repeatCount_;

  std::mutex lock_;
  PixelBufferRef newest_;
  Duration lastPts_{};
  int repeatsLeft_ = 0;
  bool mayBeginAgain_ = false;
  QueueSource nextRepeat_;
};

}  // namespace qel
