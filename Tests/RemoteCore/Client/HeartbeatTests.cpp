#include <gmock/gmock.h>

#include "RemoteCore/Client/Heartbeat.h"

namespace qel::test {
namespace {

TEST(Heartbeat, SmoothsPlausibleRoundTripsAndIgnoresTheRest) {
  const Instant now(1h);
  Heartbeat heartbeat;
  const auto rttAfter = [&](Duration roundTrip) {
    heartbeat.notePong(uptimeMicros(now - roundTrip), now);
    return heartbeat.rttMs();
  };
  EXPECT_DOUBLE_EQ(rttAfter(10ms), 10);
  EXPECT_DOUBLE_EQ(rttAfter(20ms), 13);
  EXPECT_DOUBLE_EQ(rttAfter(-1us), 13);
  EXPECT_DOUBLE_EQ(rttAfter(10s), 13);
}

}  // namespace
}  // namespace qel::test
