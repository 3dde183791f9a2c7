#include <gtest/gtest.h>

#include "QELRemote/Models/ConnectionLink.h"
#include "QELRemote/Models/StatsText.h"

namespace qel {
namespace {

TEST(ConnectionLinkTest, TakesWhatALinkHoldsAndNothingFromOtherTexts) {
  const std::pair<const char*, std::optional<ConnectionLink>> cases[] = {
      {"qel://studio.local:17999?code=AB-CD", ConnectionLink{"studio.local", 17999, "AB-CD"}},
      {"QEL://10.0.0.2", ConnectionLink{.host = "10.0.0.2"}},
      {"qel://?Code=A&x=1&code=B%20C=+&code=D", ConnectionLink{.code = "B C=+"}},
      {"qel://a:0?code=", ConnectionLink{"a", 0, ""}},
      {"qel://a?code&code=B", ConnectionLink{.host = "a"}},
      {"https://a:1?code=B", std::nullopt},
      {"qel://a b:1", std::nullopt},
      {"ABCDE-FGHJK", std::nullopt},
  };
  for (const auto& [text, link] : cases) EXPECT_TRUE(ConnectionLink::parse(text) == link) << text;
}

TEST(StatsTextTest, JudgesTheFiguresBeforeRoundingThem) {
  const StatsText poor({.decodeFPS = 49.5, .receivedMbps = 12.36, .rttMs = 60.4, .droppedFrames = 3});
  EXPECT_EQ(QStringList({poor.fps, poor.mbps, poor.delay, poor.size, poor.dropped}).join('|').toStdString(),
            "50|12.4|60||丢帧 3");
  EXPECT_TRUE(!poor.isSmooth && poor.isLagging);

  const StatsText good({.decodeFPS = 50, .rttMs = 60, .width = 1920, .height = 1080});
  EXPECT_EQ(QStringList({good.mbps, good.size, good.dropped}).join('|').toStdString(), "0.0|1920×1080|");
  EXPECT_TRUE(good.isSmooth && !good.isLagging);
}

}  // namespace
}  // namespace qel
