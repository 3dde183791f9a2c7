#include "EndToEnd/Services/ServicePair.h"

namespace qel::test {
namespace {

using namespace testing;

class Picture : public ServicePair {
 protected:
  /// The controller has this format, and the picture keeps following the screen.
  void expectStream(VideoCodec codec, PixelSize size) {
    ASSERT_TRUE(waitUntil(
        [&] { return clientSaw->formats.back().codec == codec && clientSaw->picture->size() == size; }));
    for (const auto color : {green, red}) {
      left.fill(color);
      EXPECT_TRUE(shows(color));
    }
  }
};

TEST_F(Picture, WhatIsPaintedComesOutOfTheDecoderInEitherCodec) {
  for (const auto& [preference, codec] : {std::pair(CodecPreference::h264, VideoCodec::h264),
                                          std::pair(CodecPreference::hevc, VideoCodec::hevc)}) {
    settings.codecPreference = preference;
    startHost();
    ASSERT_TRUE(connect());
    expectStream(codec, {1280, 720});

    left.fill(1440, 0, 480, 270, blue);
    EXPECT_TRUE(waitUntil([&] { return isNear(clientSaw->picture->colorAt(1120, 90), blue); }));
    EXPECT_TRUE(isNear(clientSaw->picture->colorAt(900, 90), red));
    EXPECT_TRUE(isNear(clientSaw->picture->colorAt(1120, 240), red));
  }
}

TEST_F(Picture, FollowsEachChangeOfTheSettings) {
  ASSERT_TRUE(connect());
  change([](auto& to) { to.quality = QualityPreset::balanced; });
  expectStream(VideoCodec::h264, {1920, 1080});

  change([](auto& to) { to.fps = 60; });
  ASSERT_TRUE(hostLogs("画面采集中：1920×1080 @ 60fps，H.264，16 Mbps"));
  expectStream(VideoCodec::h264, {1920, 1080});

  change([](auto& to) { to.quality = QualityPreset::smooth, to.codecPreference = CodecPreference::hevc; });
  expectStream(VideoCodec::hevc, {1280, 720});

  const auto isCurrent =
      AllOf(Field(&HostStats::clientName, client->localName()), Field(&HostStats::width, 1280),
            Field(&HostStats::height, 720), Field(&HostStats::codec, "HEVC"),
            Field(&HostStats::displayName, host->displays()[0].name));
  EXPECT_TRUE(waitUntil([&] { return Value(hostSaw->stats, Contains(isCurrent)); }));
  EXPECT_THAT(hostSaw->stats, Contains(Field(&HostStats::captureFPS, Gt(0))));
  EXPECT_THAT(hostSaw->stats, Contains(Field(&HostStats::sentMbps, Gt(0))));
}

TEST_F(Picture, EitherSideChoosesTheDisplay) {
  ASSERT_TRUE(connect());
  EXPECT_TRUE(shows(red));

  const auto reportsDisplay = [&](std::size_t index) {
    const auto name = host->displays().at(index).name;
    hostSaw->stats.clear();
    return waitUntil([&] { return !hostSaw->stats.empty() && hostSaw->stats.back().displayName == name; });
  };
  client->selectDisplay(rightDisplay());
  EXPECT_TRUE(shows(blue));
  EXPECT_EQ(client->activeDisplayID(), rightDisplay());
  EXPECT_EQ(host->settingsSnapshot().preferredDisplayID, rightDisplay());
  EXPECT_TRUE(reportsDisplay(1));

  host->selectDisplay(leftDisplay());
  EXPECT_TRUE(shows(red));
  EXPECT_EQ(client->activeDisplayID(), leftDisplay());
  EXPECT_TRUE(reportsDisplay(0));

  // Faster than pipelines start: whatever is left of the earlier ones must not disturb the last.
  right.fill(green);
  for (int round = 0; round < 10; ++round) {
    host->selectDisplay(leftDisplay());
    host->selectDisplay(rightDisplay());
  }
  EXPECT_TRUE(shows(green));
  right.fill(blue);
  EXPECT_TRUE(shows(blue));

  ASSERT_TRUE(connect());
  EXPECT_TRUE(shows(blue)) << "the next controller gets the display that was shared last";
}

TEST_F(Picture, TheHostCountsItsDroppedFramesForTheWholeSession) {
  setenv("QEL_TEST_DROP_FRAMES", "10", true);
  const bool connected = connect();
  setenv("QEL_TEST_DROP_FRAMES", "", true);
  ASSERT_TRUE(connected);
  bool isGreen = false;
  const auto painting = mainQueue().repeat(30ms, [&] { left.fill((isGreen = !isGreen) ? green : red); });
  hostSaw->stats.clear();
  std::vector<std::int64_t> counts;
  ASSERT_TRUE(waitUntil([&] {
    counts.clear();
    for (const auto& stats : hostSaw->stats) {
      if (stats.droppedFrames > 0) counts.push_back(stats.droppedFrames);
    }
    return counts.size() >= 4;
  }));
  // Each report holds all the losses so far: the count never falls, and over four seconds of painting it at
  // least doubles.
  EXPECT_TRUE(std::ranges::is_sorted(counts)) << PrintToString(counts);
  EXPECT_GE(counts.back(), 2 * counts.front()) << PrintToString(counts);
}

TEST_F(Picture, MovesToTheMainDisplayWhenTheSharedOneIsUnplugged) {
  ASSERT_TRUE(connect());
  client->selectDisplay(rightDisplay());
  ASSERT_TRUE(shows(blue));

  unplugRightMonitor();
  EXPECT_TRUE(shows(red));
  EXPECT_THAT(clientSaw->notices, ElementsAre("共享的显示器已断开，已自动切换到其他显示器"));
  EXPECT_THAT(client->displays(), SizeIs(1));
  EXPECT_THAT(hostSaw->displays, SizeIs(1));
  EXPECT_EQ(client->activeDisplayID(), leftDisplay());
}

TEST_F(Picture, IsNotInterruptedWhenAnotherDisplayIsUnplugged) {
  ASSERT_TRUE(connect());
  unplugRightMonitor();
  ASSERT_TRUE(waitUntil([&] { return clientSaw->displays.size() == 1; }));
  left.fill(green);
  EXPECT_TRUE(shows(green));
  EXPECT_THAT(clientSaw->formats, SizeIs(1));
  EXPECT_THAT(clientSaw->notices, IsEmpty());
}

TEST_F(Picture, TakesOnANewResolutionOfTheSharedDisplay) {
  ASSERT_TRUE(connect());
  client->selectDisplay(rightDisplay());
  ASSERT_TRUE(shows(blue));

  placeRightMonitor(rightMonitorX, 0, 800, 600);
  EXPECT_TRUE(waitUntil([&] { return clientSaw->picture->size() == PixelSize{800, 600}; }));
  right.fill(green);
  EXPECT_TRUE(shows(green));
}

TEST_F(Picture, EndsOnTheLastPaintingAndThenFallsSilent) {
  ASSERT_TRUE(connect());
  for (std::uint32_t grey = 0; grey < 200; ++grey) left.fill(grey * 0x010101);
  left.fill(green);
  EXPECT_TRUE(shows(green));

  hostSaw->stats.clear();
  const auto isSilent = AllOf(Field(&HostStats::sentMbps, 0), Field(&HostStats::captureFPS, 0));
  EXPECT_TRUE(waitUntil([&] { return Value(hostSaw->stats, Contains(isSilent).Times(Ge(2))); }));
  EXPECT_TRUE(shows(green));
}

}  // namespace
}  // namespace qel::test
