#include <gmock/gmock.h>

#include "RemoteCore/Host/PictureFeed.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using namespace testing;

class Feeding : public Test {
 protected:
  static PixelBufferRef picture() {
    return std::make_shared<PixelBuffer>(PixelFormat::yuv420, PixelSize{2, 2});
  }

  /// Runs until nothing has been offered to the encoder for a good while.
  bool settles() {
    return waitUntil([&] {
      const auto before = attempts;
      runFor(300ms);
      return attempts == before;
    });
  }

  bool hasRoom = true;
  int attempts = 0;
  std::vector<PixelBufferRef> encoded;
  std::vector<Duration> times;
  const std::shared_ptr<PictureFeed> feed =
      std::make_shared<PictureFeed>(mainQueue(), [this](const PixelBufferRef& offered, Duration pts) {
        ++attempts;
        if (!hasRoom) return false;
        encoded.push_back(offered);
        times.push_back(pts);
        return true;
      });
};

TEST_F(Feeding, TheLastPictureGetsThroughHoweverLongTheEncoderIsBusy) {
  feed->refresh();
  EXPECT_EQ(attempts, 0);

  hasRoom = false;
  const auto last = picture();
  EXPECT_FALSE(feed->offer(picture(), 1s));
  EXPECT_FALSE(feed->offer(last, 2s));
  ASSERT_TRUE(waitUntil([&] { return attempts > 20; }));
  hasRoom = true;
  ASSERT_TRUE(settles());
  EXPECT_THAT(encoded, AllOf(SizeIs(Gt(1)), Each(last)));

  feed->offer(picture(), 3s);
  EXPECT_GT(times.back(), times.end()[-2]) << "although it was captured before the last repeat";
}

TEST_F(Feeding, AKeyframeAtTheEndIsSharpenedOnce) {
  feed->offer(picture(), 1s);
  ASSERT_TRUE(settles());
  const auto repeats = encoded.size() - 1;

  for (int keyframe = 0; keyframe < 2; ++keyframe) {
    feed->noteKeyframe();
    ASSERT_TRUE(settles());
    EXPECT_EQ(encoded.size(), 1 + 2 * repeats);
  }
}

}  // namespace
}  // namespace qel::test
