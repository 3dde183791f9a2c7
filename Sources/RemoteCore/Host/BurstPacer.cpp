#include "RemoteCore/Host/BurstPacer.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// About 1 Gbit/s and 90 Mbit/s.
constexpr Duration shortestInterval = 500us;
constexpr Duration longestInterval = 6ms;
constexpr int slowDownFactor = 4;
constexpr Duration recoveryHalfLife = 15s;
// The controller gives up on a frame that is still incomplete after a quarter of a second.
constexpr Duration longestFrame = 120ms;

}  // namespace

Duration BurstPacer::interval(std::size_t datagrams, Instant now) const {
  const auto bursts = static_cast<int>(datagrams / burstLength + 1);
  return std::min(currentInterval(now), longestFrame / bursts);
}

void BurstPacer::noteLoss(Instant now) {
  intervalAtLoss_ = std::min(currentInterval(now) * slowDownFactor, longestInterval);
  lossAt_ = now;
}

Duration BurstPacer::currentInterval(Instant now) const {
  const double share = std::exp2(-toSeconds(now - lossAt_) / toSeconds(recoveryHalfLife));
  return std::max(std::chrono::duration_cast<Duration>(intervalAtLoss_ * share), shortestInterval);
}

}  // namespace qel
