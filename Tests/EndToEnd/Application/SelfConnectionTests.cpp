#include "EndToEnd/Application/TwoMachines.h"

namespace qel::test {
namespace {

class SelfConnectionTest : public testing::Test {
 protected:
  void connectToItself() {
    machine.launch("--auto-host " + connectArguments, "QEL_PASSWORD=" + connectionCode);
    ASSERT_TRUE(machine.logs("视频格式"));
  }

  Machine machine{"1920x1080"};
};

TEST_F(SelfConnectionTest, ThePictureShowsWhatLiesBehindTheWindow) {
  const Process backdrop(machine.inside("exec xlogo -bg '#00C000' -fg '#00C000' -geometry 1920x1080+0+0"));
  ASSERT_TRUE(
      waitUntil([&] { return machine.shell("xdotool search --onlyvisible --name xlogo").status == 0; }));
  machine.xdotool("mousemove 0 0");
  ASSERT_NO_FATAL_FAILURE(connectToItself());

  // Our own window would begin within this part of the picture, which is clear of the bars.
  const QRect middle(100, 160, 920, 420);
  EXPECT_TRUE(waitUntil([&] {
    const QImage shown = machine.windowImage();
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
      for (int x = middle.left(); x <= middle.right(); ++x) {
        if (!shown.valid(x, y) || !isNear(shown.pixel(x, y) & 0xFFFFFF, 0x00C000, 24)) return false;
      }
    }
    return true;
  }));
}

// A constant level comes back once, at the default volume of 0.8. Fed back, it would climb to five times
// itself.
TEST_F(SelfConnectionTest, SoundComesBackOnceAndNoMore) {
  ASSERT_NO_FATAL_FAILURE(connectToItself());
  constexpr int level = 0x0C0C;
  const std::string format = " --raw --format=s16le --rate=48000 --channels=2";
  const Process source(machine.inside("tr '\\0' '\\14' </dev/zero | pacat" + format));
  const auto loudest = [&] {
    const std::string bytes =
        machine.shell("parec -d @DEFAULT_MONITOR@" + format + " 2>/dev/null | head -c 192000").output;
    std::vector<std::int16_t> samples(96000);
    bytes.copy(reinterpret_cast<char*>(samples.data()), bytes.size());
    return std::ranges::max(samples);
  };

  ASSERT_TRUE(waitUntil([&] { return loudest() > 1.5 * level; }));
  EXPECT_LT(loudest(), 2.1 * level);
}

}  // namespace
}  // namespace qel::test
