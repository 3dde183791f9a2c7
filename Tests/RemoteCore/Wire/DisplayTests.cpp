#include <gmock/gmock.h>

#include "Platform/Displays.h"
#include "RemoteCore/Wire/DisplayInfo.h"
#include "RemoteCore/Wire/QualityPreset.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

TEST(DisplayInfo, ListsBothMonitorsAndAReturningOneKeepsItsIdentifier) {
  const auto displays = DisplayInfo::queryAll();
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0], (DisplayInfo{displays[0].id, "L", 1920, 1080, 1920, 1080, true}));
  EXPECT_EQ(displays[1], (DisplayInfo{displays[1].id, "R", 1280, 720, 1280, 720, false}));
  EXPECT_NE(displays[0].id, displays[1].id);
  EXPECT_EQ(displays[1].resolutionLabel(), "1280 × 720");

  int changes = 0;
  const MonitorWatch watch([&] { ++changes; });
  shell("xrandr --delmonitor R");
  EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
  EXPECT_THAT(DisplayInfo::queryAll(), testing::ElementsAre(displays[0]));

  shell("xrandr --setmonitor R 1280/339x720/190+1920+0 none");
  EXPECT_TRUE(waitUntil([&] { return changes == 2; }));
  EXPECT_EQ(DisplayInfo::queryAll(), displays);
}

TEST(QualityPreset, CaptureSizeIsCappedEvenAndNeverEnlarged) {
  using enum QualityPreset;
  const struct {
    QualityPreset preset;
    CaptureSize display, expected;
  } cases[] = {
      {ultra, {5120, 2880}, {3840, 2160}},    {high, {2880, 5120}, {1440, 2560}},
      {balanced, {3024, 1964}, {1920, 1246}}, {smooth, {3024, 1964}, {1280, 830}},
      {ultra, {1280, 800}, {1280, 800}},      {high, {3, 1}, {2, 2}},
      {high, {0, 1080}, {1280, 720}},
  };
  for (const auto& [preset, display, expected] : cases) {
    EXPECT_EQ(captureSize(preset, display.width, display.height), expected) << display.width;
  }
}

TEST(QualityPreset, BitrateFollowsTheFrameRateInWholeMegabits) {
  const std::pair<int, int> cases[] = {{0, 15}, {30, 15}, {45, 22}, {60, 30}, {120, 60}, {1000, 60}};
  for (const auto& [fps, megabits] : cases)
    EXPECT_EQ(bitrate(QualityPreset::high, fps), megabits * 1'000'000);
}

}  // namespace
}  // namespace qel::test
