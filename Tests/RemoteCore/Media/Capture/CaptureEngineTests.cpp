#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QWidget>
#include <atomic>

#include "Platform/Displays.h"
#include "RemoteCore/Media/CaptureEngine.h"
#include "RemoteCore/Media/Permissions.h"
#include "Support/Canvas.h"
#include "Support/OtherXServer.h"
#include "Support/Wait.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr std::uint32_t red = 0xff0000, green = 0x00ff00, blue = 0x0000ff, white = 0xffffff, brown = 0x906030;
constexpr auto ours = Canvas::Owner::thisProgram;

/// Publishes a wallpaper the way wallpaper setters do. It lasts as long as the connection.
void setWallpaper(XConnection& connection, std::uint32_t color) {
  Display* display = connection.display();
  const Pixmap tile = XCreatePixmap(display, connection.root(), 1, 1, 24);
  const GC context = DefaultGC(display, DefaultScreen(display));
  XSetForeground(display, context, color);
  XDrawPoint(display, tile, context, 0, 0);
  XChangeProperty(display, connection.root(), XInternAtom(display, "_XROOTPMAP_ID", False), XA_PIXMAP, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&tile), 1);
  connection.sync();
}

std::uint32_t colorOnScreen(XConnection& connection, int x, int y) {
  XImage* const image = XGetImage(connection.display(), connection.root(), x, y, 1, 1, AllPlanes, ZPixmap);
  const std::uint32_t color = XGetPixel(image, 0, 0) & white;
  XDestroyImage(image);
  return color;
}

class CaptureEngineTest : public testing::Test {
 protected:
  struct Received {
    PixelBufferRef newest;
    int frames = 0;
    std::vector<std::string> errors;
  };

  CaptureEngineTest() {
    engine->onVideoFrame = [received = received](PixelBufferRef picture, Duration) {
      mainQueue().post([=] {
        received->newest = picture;
        ++received->frames;
      });
    };
    engine->onError = [received = received](const std::string& text) {
      mainQueue().post([=] { received->errors.push_back(text); });
    };
  }

  static Monitor monitor(const std::string& name) {
    const auto monitors = listMonitors();
    return *std::ranges::find(monitors, name, &Monitor::name);
  }

  void start(const Monitor& display, int fps = 60) {
    engine->start(display.id, display.width, display.height, fps, false);
  }

  [[nodiscard]] bool shows(int x, int y, std::uint32_t color) {
    return waitUntil([&] { return received->newest && isNear(received->newest->colorAt(x, y), color, 4); });
  }

  int framesDuring(const Work& action) {
    runFor(200ms);
    const int before = received->frames;
    action();
    runFor(300ms);
    return received->frames - before;
  }

  std::shared_ptr<Received> received = std::make_shared<Received>();
  std::shared_ptr<CaptureEngine> engine = std::make_shared<CaptureEngine>();
};

TEST_F(CaptureEngineTest, GivesTrueColorsOfEitherMonitorAtAnySize) {
  const std::uint32_t colors[] = {red, green, blue, white, 0x000000, brown};
  const std::pair<std::string, PixelSize> cases[] = {
      {"L", {1920, 1080}}, {"L", {1280, 720}}, {"R", {1280, 720}}, {"R", {426, 240}}};
  for (const auto& [name, size] : cases) {
    const Monitor display = monitor(name);
    Canvas canvas(display.x, display.y, display.width, display.height, white);
    for (int bar = 0; bar < 6; ++bar)
      canvas.fill(bar * display.width / 6, 0, display.width / 6, display.height, colors[bar]);

    engine->start(display.id, size.width, size.height, 60, false);
    ASSERT_TRUE(waitUntil([&] { return received->newest && received->newest->size() == size; }));
    for (int bar = 0; bar < 6; ++bar)
      EXPECT_TRUE(shows((2 * bar + 1) * size.width / 12, size.height - 1, colors[bar])) << name << " " << bar;
    engine->stop();
    runFor(50ms);
    *received = {};
  }
}

TEST_F(CaptureEngineTest, AnUnknownDisplayMeansTheFirstAndASideIsAtLeastTwoPixels) {
  const Monitor first = listMonitors().front();
  const Canvas canvas(first.x, first.y, first.width, first.height, brown);
  engine->start(12345, 0, 1, 0, false);
  ASSERT_TRUE(shows(1, 1, brown));
  EXPECT_EQ(received->newest->size(), (PixelSize{2, 2}));
}

TEST_F(CaptureEngineTest, OnlyAChangeOfThePictureMakesAFrame) {
  Canvas canvas(0, 0, 400, 400, red);
  Canvas elsewhere(2000, 0, 100, 100, red);
  Canvas own(500, 0, 100, 100, red, ours);
  start(monitor("L"));
  ASSERT_TRUE(shows(10, 10, red));
  const PixelBufferRef first = received->newest;

  EXPECT_EQ(framesDuring([&] {
              shell("xdotool mousemove 50 50 mousemove 200 200");
              canvas.fill(red);
              elsewhere.fill(green);
              own.fill(green);
              own.moveTo(700, 300);
            }),
            0);

  for (const std::uint32_t color : {green, blue, white, brown, green, blue}) {
    canvas.fill(190, 190, 40, 40, color);
    ASSERT_TRUE(shows(202, 202, color)) << "the cursor is here, and must not show";
  }
  EXPECT_TRUE(isNear(first->colorAt(202, 202), red)) << "a picture that is held must not be reused";

  engine->stop();
  EXPECT_FALSE(engine->isRunning());
  EXPECT_EQ(framesDuring([&] { canvas.fill(white); }), 0);
}

TEST_F(CaptureEngineTest, KeepsToTheFrameRateAndEndsOnTheLastPicture) {
  Canvas canvas(0, 0, 100, 100, red);
  const Instant began = Clock::now();
  start(monitor("L"), 5);
  for (std::uint32_t shade = 0; shade < 100; ++shade) {
    canvas.fill(shade * 0x020202);
    runFor(5ms);
  }
  canvas.fill(blue);
  ASSERT_TRUE(shows(10, 10, blue));
  EXPECT_LE(received->frames, 2 + 5.1 * toSeconds(Clock::now() - began));
}

TEST_F(CaptureEngineTest, WhatLiesBeneathOurWindowShowsAndStaysLive) {
  const auto standby = ScreenCapture::standBy();
  shell("xsetroot -solid '#906030'");
  Canvas beneath(2020, 100, 200, 200, green);
  QWidget window;  // with the window manager's frame around it
  window.setStyleSheet("background: red");
  window.setGeometry(1970, 50, 600, 500);
  window.show();
  ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
  const Canvas cover(1920, 0, 800, 700, red, ours);
  const Canvas above(2320, 100, 50, 50, white);

  start(monitor("R"));
  ASSERT_TRUE(shows(150, 150, green));
  EXPECT_TRUE(shows(420, 120, white));
  for (int y = 0; y < 720; y += 3) ASSERT_TRUE(shows(350, y, brown)) << y;

  beneath.fill(20, 20, 60, 60, blue);
  EXPECT_TRUE(shows(150, 150, blue));
  beneath.moveTo(2020, 320);
  EXPECT_TRUE(shows(150, 150, brown));
  EXPECT_TRUE(shows(150, 370, blue));
  shell("xsetroot -solid black");
  EXPECT_TRUE(shows(150, 150, 0x000000));
}

TEST_F(CaptureEngineTest, OurWindowLeaksIntoNoFrameWhileItComesMovesAndGoes) {
  const auto standby = ScreenCapture::standBy();
  Canvas beneath(1920, 0, 1280, 720, blue);
  const auto leaks = std::make_shared<std::atomic<int>>();
  engine->onVideoFrame = [leaks, pass = engine->onVideoFrame](PixelBufferRef picture, Duration pts) {
    for (int x = 0; x < picture->width(); x += 4) *leaks += !isNear(picture->colorAt(x, 150), blue);
    pass(picture, pts);
  };
  start(monitor("R"), 1000);

  for (std::uint32_t round = 0; received->frames < 50; ++round) {
    ASSERT_LT(round, 20'000u);
    Canvas own(1920, 100, 100, 100, red, ours);
    for (std::uint32_t step = 0; step < 20; ++step) {
      own.moveTo(1920 + 50 * step, 100);
      beneath.fill(0, 0, 50, 50, (20 * round + step) * 0x0b0b0b & white);
    }
    runFor(1ms);
  }
  EXPECT_EQ(*leaks, 0);
}

TEST_F(CaptureEngineTest, TellsWhoseAWindowIsByItsProgramNotByItsFrame) {
  const auto standby = ScreenCapture::standBy();
  shell("xsetroot -solid blue");
  QWidget window;
  window.setStyleSheet("background: red");
  window.setGeometry(1970, 50, 200, 200);
  window.show();
  ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
  const std::string frame =
      fmt::format("$(xwininfo -children -id {} | awk '/Parent/ {{print $4}}')", window.winId());
  ASSERT_EQ(shell("xprop -id " + frame + " -f _NET_WM_PID 32c -set _NET_WM_PID 1").status, 0);

  start(monitor("R"));
  EXPECT_TRUE(shows(150, 150, blue));
}

TEST_F(CaptureEngineTest, UnderACompositorTheWallpaperShowsAndOurWindowLeavesNoTrace) {
  const OtherXServer server;
  const auto desktop = XConnection::open();
  setWallpaper(*desktop, green);
  const auto afterMove = std::make_shared<std::atomic<std::uint32_t>>(0);
  engine->onVideoFrame = [afterMove, pass = engine->onVideoFrame](PixelBufferRef picture, Duration pts) {
    if (*afterMove == 0 && isNear(picture->colorAt(210, 10), white)) *afterMove = picture->colorAt(10, 10);
    pass(picture, pts);
  };
  start(listMonitors().front());
  const Process compositor("exec xcompmgr");
  Canvas own(0, 0, 100, 100, red, ours);
  ASSERT_TRUE(waitUntil([&] {
    own.fill(red);  // It draws nothing until something happens.
    return colorOnScreen(*desktop, 10, 10) == red && colorOnScreen(*desktop, 300, 300) == green;
  }));
  ASSERT_TRUE(shows(10, 10, green));

  // Stalled, it goes on showing our window where it was, and anything new shows only where we paint.
  compositor.signal(SIGSTOP);
  setWallpaper(*desktop, blue);
  ASSERT_TRUE(shows(10, 10, blue));
  const Canvas marker(200, 0, 50, 50, white);
  own.moveTo(200, 0);
  ASSERT_TRUE(waitUntil([&] { return *afterMove != 0; }));
  EXPECT_PRED3(isNear, afterMove->load(), blue, 4);
  EXPECT_TRUE(shows(10, 10, red)) << "in the end the screen itself is believed again";
}

TEST_F(CaptureEngineTest, FollowsAChangeOfResolutionAndReportsTheLossOfItsMonitor) {
  const OtherXServer server;
  const Canvas whole(0, 0, 640, 480, red), corner(0, 0, 320, 240, green);
  start(listMonitors().front());
  ASSERT_TRUE(shows(600, 400, red));

  shell("xrandr --newmode small 0 320 0 0 0 240 0 0 0; xrandr --addmode screen small; xrandr -s 320x240");
  EXPECT_TRUE(shows(600, 400, green));

  shell("xrandr --setmonitor other 320/1x240/1+0+0 screen");
  ASSERT_TRUE(waitUntil([&] { return !received->errors.empty(); }));
  EXPECT_THAT(received->errors, ElementsAre("共享的显示器已断开"));
  EXPECT_FALSE(engine->isRunning());
}

TEST_F(CaptureEngineTest, ReportsTheLossOfTheServer) {
  const OtherXServer server("-screen 0 640x480x16");
  shell("xsetroot -solid blue");
  start(listMonitors().front());
  ASSERT_TRUE(shows(10, 10, blue)) << "a screen of another depth is converted";
  server.kill();
  ASSERT_TRUE(waitUntil([&] { return !received->errors.empty(); }));
  EXPECT_FALSE(engine->isRunning());
}

TEST_F(CaptureEngineTest, PermissionsFollowTheServersExtensions) {
  EXPECT_TRUE(Permissions::hasScreenRecording());
  EXPECT_TRUE(Permissions::hasAccessibility());
  {
    const OtherXServer server("-extension XTEST");
    EXPECT_TRUE(Permissions::hasScreenRecording());
    EXPECT_FALSE(Permissions::hasAccessibility());
  }
  const OtherXServer server("-extension DAMAGE");
  EXPECT_FALSE(Permissions::hasScreenRecording());
  EXPECT_TRUE(Permissions::hasAccessibility());
  EXPECT_THAT([&] { engine->start(1, 640, 480, 60, false); },
              ThrowsMessage<CaptureError>(StrEq("缺少屏幕录制权限，请在系统设置中授权")));
}

TEST_F(CaptureEngineTest, DeliversSoundOnlyWhenAskedFor) {
  const auto buffers = std::make_shared<std::atomic<int>>();
  engine->onAudioBuffer = [buffers](const SoundBuffer&) { ++*buffers; };
  const Process noise("exec pacat /dev/urandom");
  start(monitor("L"));
  runFor(300ms);
  EXPECT_EQ(*buffers, 0);
  engine->start(0, 640, 360, 60, true);
  EXPECT_TRUE(waitUntil([&] { return *buffers > 0; }));
}

}  // namespace
}  // namespace qel::test
