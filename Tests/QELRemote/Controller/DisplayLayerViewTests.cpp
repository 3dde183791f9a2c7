/*
 * Feeds pictures to the shared frame sink and reads back the pixels that DisplayLayerView puts in
 * a window. Drawing happens some time after enqueue(), so the tests wait for a colour to appear
 * instead of checking at once. Blue marks the places where no picture is drawn.
 */
#include "QELRemote/Models/ClientViewModel.h"
#include "QELRemote/ViewDriver.h"

namespace qel {
namespace {

using test::waitUntil;

// Must match the window's color, which is "blue" below.
constexpr QRgb backdrop = 0xFF0000FF;

PixelBufferRef picture(PixelSize size, const std::function<QRgb(int x, int y)>& colorAt) {
  auto buffer = std::make_shared<PixelBuffer>(PixelFormat::bgra, size);
  for (int y = 0; y < size.height; ++y) {
    // Rows are found by stride, which may be longer than the visible pixels.
    auto* row = reinterpret_cast<QRgb*>(buffer->plane(0) + y * buffer->stride(0));
    for (int x = 0; x < size.width; ++x) row[x] = colorAt(x, y);
  }
  return buffer;
}

PixelBufferRef plain(QRgb color) {
  // Twice as wide as high, which the resize figures below rely on.
  return picture({800, 400}, [=](int, int) { return color; });
}

class DisplayLayerViewTest : public testing::Test {
 protected:
  // The sink outlives the test and would show its last picture in the next one.
  ~DisplayLayerViewTest() override { sink.flushAndRemoveImage(); }

  QRgb shownAt(int x, int y) const { return view.window().grabWindow().pixel(x, y); }

  VideoFrameSink& sink = *ClientViewModel::shared().frameSink();
  test::ViewDriver view{R"(Window {
    width: 400; height: 301; color: "blue"
    DisplayLayerView { anchors.fill: parent; sink: ClientViewModel.frameSink }
  })"};
};

TEST_F(DisplayLayerViewTest, APictureThatFitsIsShownPixelForPixel) {
  const auto checkers = [](int x, int y) -> QRgb { return (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000; };
  sink.enqueue(picture({400, 200}, checkers));
  ASSERT_TRUE(waitUntil([&] { return shownAt(200, 150) != backdrop; }));

  // The bars can't be equal here, and half a pixel of offset would turn the pattern grey.
  const QImage shown = view.window().grabWindow();
  // 301 - 200 leaves 101 rows, so 51 go above and 50 below, with the picture in rows 51 to 250.
  int wrong = 0;
  for (int y = 0; y < 301; ++y) {
    for (int x = 0; x < 400; ++x)
      wrong += shown.pixel(x, y) != (y < 51 || y > 250 ? backdrop : checkers(x, y - 51));
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(DisplayLayerViewTest, ABurstEndsOnItsLastPictureWhichFollowsAResize) {
  // Weak references, so the test itself keeps no picture alive.
  std::vector<std::weak_ptr<const PixelBuffer>> offered;
  for (int i = 0; i < 50; ++i) {
    sink.enqueue(plain(0xFFFF0000));
    offered.push_back(sink.pending());
  }
  sink.enqueue(plain(0xFF00FF00));
  // At most one red picture may still be held, for instance by a drawing in progress; the others
  // must be gone.
  EXPECT_LE(std::ranges::count_if(offered, [](const auto& weak) { return !weak.expired(); }), 1);
  ASSERT_TRUE(waitUntil([&] { return shownAt(200, 150) == 0xFF00FF00; }));

  // At 300 high the picture is 600 wide, which leaves (900 - 600) / 2 = 150 on each side: it
  // covers columns 150 to 749.
  view.window().resize(900, 300);
  EXPECT_TRUE(waitUntil([&] {
    return view.window().grabWindow().width() == 900 && shownAt(149, 0) == backdrop &&
           shownAt(150, 0) == 0xFF00FF00 && shownAt(749, 299) == 0xFF00FF00;
  }));
}

TEST_F(DisplayLayerViewTest, FlushingAlsoDiscardsThePictureUnderWay) {
  sink.enqueue(plain(0xFF00FF00));
  ASSERT_TRUE(waitUntil([&] { return shownAt(200, 150) == 0xFF00FF00; }));
  sink.enqueue(plain(0xFFFF0000));
  sink.flushAndRemoveImage();
  // Long enough for the red picture to appear if it had survived the flush.
  test::runFor(200ms);
  EXPECT_EQ(shownAt(200, 150), backdrop);
}

TEST_F(DisplayLayerViewTest, AHiddenWindowCatchesUpWhenItComesBack) {
  view.window().hide();
  sink.enqueue(plain(0xFF00FF00));
  view.window().show();
  EXPECT_TRUE(waitUntil([&] { return shownAt(200, 150) == 0xFF00FF00; }));
}

}  // namespace
}  // namespace qel
