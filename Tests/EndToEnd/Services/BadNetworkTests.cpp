#include "EndToEnd/Services/BadNetwork.h"
#include "EndToEnd/Services/ServicePair.h"

namespace qel::test {
namespace {

class OverABadNetwork : public ServicePair {
 protected:
  static constexpr int stripes = 24, stripeWidth = rightMonitorX / stripes;

  OverABadNetwork() {
    controlPort = network->port();
    clientTimeouts.tick = 100ms;
  }

  /// Each stripe is in one frame only, so any frame that is missed and not made up for leaves a mark.
  void paintStripeByStripe(std::uint32_t color) {
    for (int stripe = 0; stripe < stripes; ++stripe) {
      left.fill(stripe * stripeWidth, 0, stripeWidth, 1080, color);
      runFor(40ms);
    }
  }

  bool showsEveryStripe(std::uint32_t color) {
    return waitUntil([&] {
      const auto& picture = *clientSaw->picture;
      for (int stripe = 0; stripe < stripes; ++stripe) {
        const int x = picture.width() * (2 * stripe + 1) / (2 * stripes);
        if (!isNear(picture.colorAt(x, picture.height() / 2), color)) return false;
      }
      return true;
    });
  }

  /// Until the host has sent nothing for a whole second.
  bool hostFallsSilent() {
    hostSaw->stats.clear();
    return waitUntil([&] { return hostSaw->stats.size() > 1 && hostSaw->stats.back().sentMbps == 0; }, 120s);
  }

  const std::shared_ptr<BadNetwork> network = BadNetwork::create();
};

TEST_F(OverABadNetwork, TheLastPictureArrivesThroughLossDuplicationAndDisorder) {
  ASSERT_TRUE(connect());
  const std::pair<BadNetwork::Faults, std::uint32_t> rounds[] = {
      {{.loss = 0.2}, green},
      {{.duplication = 0.5}, blue},
      {{.delay = 0.3}, red},
      {{.loss = 0.1, .duplication = 0.2, .delay = 0.2}, green},
  };
  for (const auto& [faults, color] : rounds) {
    SCOPED_TRACE(testing::Message() << faults.loss << ' ' << faults.duplication << ' ' << faults.delay);
    network->setFaults(faults);
    paintStripeByStripe(color);
    EXPECT_TRUE(showsEveryStripe(color));
  }
  EXPECT_GT(clientSaw->stats.back().droppedFrames, 0);

  network->setFaults({});
  EXPECT_TRUE(hostFallsSilent());
  EXPECT_TRUE(showsEveryStripe(green));
  EXPECT_EQ(clientSaw->logged("解码器："), 0) << "the decoder never saw a damaged run";
}

TEST_F(OverABadNetwork, AChangeArrivesAfterAnOutageThatTheControllerDidNotNotice) {
  ASSERT_TRUE(connect());
  ASSERT_TRUE(hostFallsSilent());
  network->cut();
  left.fill(green);
  ASSERT_TRUE(hostFallsSilent());
  ASSERT_TRUE(shows(red));
  network->mend();
  EXPECT_TRUE(shows(green));
}

TEST_F(OverABadNetwork, AChangeArrivesAfterALongLossOfTheVideoAlone) {
  ASSERT_TRUE(connect());
  network->setFaults({.loss = 1});
  left.fill(green);
  ASSERT_TRUE(hostFallsSilent());
  runFor(4s);
  ASSERT_TRUE(shows(red));
  network->setFaults({});
  EXPECT_TRUE(shows(green));
}

TEST_F(OverABadNetwork, AChangeArrivesAfterAnOutageThatTheHostDidNotNotice) {
  clientTimeouts.outage = 2s;
  ASSERT_TRUE(connect());
  network->setFaults({.loss = 1});
  left.fill(green);
  ASSERT_TRUE(hostFallsSilent());
  runFor(2s);  // The host's reminders are lost too.
  network->cut();
  runFor(clientTimeouts.outage);
  ASSERT_TRUE(shows(red));
  network->setFaults({});
  network->mend();
  EXPECT_TRUE(shows(green));
  EXPECT_EQ(clientSaw->logged("已连接到"), 1);
}

}  // namespace
}  // namespace qel::test
