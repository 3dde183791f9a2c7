#include <fmt/format.h>
#include <gmock/gmock.h>

#include "Support/Process.h"

namespace qel::test {
namespace {

std::string passPattern(const std::string& size, int fps) {
  return fmt::format(
      "BENCH === {0} @ {1} ===\n"
      "BENCH format: (H\\.264|HEVC) {0}\n"
      "BENCH encode: [1-9][0-9]*/{2} frames, dropped 0, send [0-9.]+s -> [0-9.]+ fps, [0-9.]+ Mbps avg\n"
      "BENCH decode: [1-9][0-9]*/[0-9]+ frames in [0-9.]+s -> [0-9.]+ fps\n\n",
      size, fps, fps * 3 / 2);
}

TEST(EncoderBench, PrintsItsFourPassesWithoutADisplay) {
  const CommandResult result = shell("env -u DISPLAY " QEL_PROGRAM " --self-test --encoder-bench");
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.output,
              testing::MatchesRegex(passPattern("1920x1080", 120) + passPattern("2560x1440", 120) +
                                    passPattern("2704x1756", 120) + passPattern("2704x1756", 60)));
}

}  // namespace
}  // namespace qel::test
