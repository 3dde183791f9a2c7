#pragma once

#include <algorithm>

#include "Platform/Clock.h"

namespace qel {

/// Holds frames to a rate on average, yet lets each go the moment it is ready.
///
/// A strict minimum distance would delay or drop frames of a source that runs at the same rate, because that
/// source jitters. So a frame may come half an interval early, which the following ones then make up for.
class FramePacer {
 public:
  /// The schedule runs a little fast. Otherwise one burst would leave us behind such a source for good.
  explicit FramePacer(Duration interval) : step_(interval - interval / 64) {}

  Instant earliestFrame() const { return due_ - step_ / 2; }
  void countFrame(Instant now) { due_ = std::max(due_, now) + step_; }

 private:
  Duration step_;
  Instant due_;
};

}  // namespace qel
