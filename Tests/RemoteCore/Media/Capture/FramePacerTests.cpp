#include <gtest/gtest.h>

#include "Platform/FramePacer.h"

namespace qel {
namespace {

constexpr Duration interval = Duration(1s) / 60;

TEST(FramePacer, StopsDelayingAJitterySourceOfItsOwnRateSoonAfterABurst) {
  FramePacer pacer(interval);
  const Instant start = Instant() + 1h;
  pacer.countFrame(start);
  for (int frame = 0; frame < 600; ++frame) {
    const Instant ready = start + frame * interval + (frame % 2 ? 3ms : -3ms);
    const Instant taken = std::max(ready, pacer.earliestFrame());
    ASSERT_LT(taken - ready, frame < 120 ? interval : 1ns) << frame;
    pacer.countFrame(taken);
  }
}

TEST(FramePacer, HoldsAFasterSourceToTheRate) {
  FramePacer pacer(interval);
  const Instant start = Instant() + 1h;
  int frames = 0;
  for (Instant now = start; now < start + 10s; now = std::max(now, pacer.earliestFrame()), ++frames)
    pacer.countFrame(now);
  EXPECT_NEAR(frames, 605, 10);
}

}  // namespace
}  // namespace qel
