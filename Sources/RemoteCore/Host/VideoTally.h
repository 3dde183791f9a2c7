#pragma once

#include "RemoteCore/Wire/LockedCounter.h"

namespace qel {

/// What is counted about the picture over a service's whole life.
class VideoTally {
 public:
  /// Reads QEL_TEST_DROP_FRAMES, which makes a loss-free network lose every nth frame.
  VideoTally();

  /// Counts a frame that is about to be sent, and tells whether to lose it on purpose. Video queue only.
  bool simulatesLoss(bool keyframe);

  LockedCounter capturedFrames;
  LockedCounter sentBytes;
  LockedCounter droppedFrames;

 private:
  const std::uint64_t simulatedFrameDropEvery_;
  std::uint64_t transmittedFrameCount_ = 0;
};

}  // namespace qel
