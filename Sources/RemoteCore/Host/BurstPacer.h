#pragma once

#include <cstddef>

#include "Platform/Clock.h"

namespace qel {

/// Decides how far apart the bursts of a large frame leave.
///
/// A keyframe can be several times the size of the controller's socket buffer, or of the queue of a switch
/// that feeds a slower link. Sent in one go it would be cut short every time, and so would each replacement.
class BurstPacer {
 public:
  /// Datagrams that leave back to back. An ordinary frame fits into one burst and is never delayed.
  static constexpr std::size_t burstLength = 48;

  /// From the start of one burst to the start of the next, for a frame of this many datagrams.
  Duration interval(std::size_t datagrams, Instant now) const;
  /// Slows the pace. It recovers by itself while nothing more is lost.
  void noteLoss(Instant now);

 private:
  Duration currentInterval(Instant now) const;

  Duration intervalAtLoss_{};
  Instant lossAt_;
};

}  // namespace qel
