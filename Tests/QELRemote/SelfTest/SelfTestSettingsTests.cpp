#include "QELRemote/SelfTest/SelfTestSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace qel::selfTest {
namespace {

TEST(SelfTestSettings, ComeFromTheEnvironmentWithDefaultsForNonsense) {
  const struct {
    const char *quality, *fps, *codec, *megabytes;
    QualityPreset expectedQuality;
    int expectedFPS;
    CodecPreference expectedCodec;
    std::uint64_t upload, download;
  } cases[] = {
      {"", "", "", "", QualityPreset::balanced, 60, CodecPreference::automatic, 3, 2},
      {"7", "fast", "vp9", "-4", QualityPreset::balanced, 60, CodecPreference::automatic, 3, 2},
      {"+2", "0", "HEVC", "1", QualityPreset::high, 0, CodecPreference::hevc, 1, 1},
      {"0", "120", "hevc,H264", "5001", QualityPreset::smooth, 120, CodecPreference::h264, 5001, 2500},
      {" 2", "30 ", "", "\t4", QualityPreset::balanced, 60, CodecPreference::automatic, 3, 2},
      {"-0", "-30", "h264", "+4", QualityPreset::smooth, -30, CodecPreference::h264, 4, 2},
      {"2 3", "0x10", "", "4.0", QualityPreset::balanced, 60, CodecPreference::automatic, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.quality) + "|" + c.fps + "|" + c.megabytes);
    qputenv("QEL_TEST_QUALITY", c.quality);
    qputenv("QEL_TEST_FPS", c.fps);
    qputenv("QEL_TEST_CODEC", c.codec);
    qputenv("QEL_TEST_FILE_MB", c.megabytes);
    EXPECT_EQ(testSettings().quality, c.expectedQuality);
    EXPECT_EQ(testSettings().fps, c.expectedFPS);
    EXPECT_EQ(testSettings().codecPreference, c.expectedCodec);
    EXPECT_EQ(testFileSizes().upload, c.upload * mebibyte);
    EXPECT_EQ(testFileSizes().download, c.download * mebibyte);
  }
}

}  // namespace
}  // namespace qel::selfTest
