#pragma once

#include <gmock/gmock.h>

#include "EndToEnd/Application/Machine.h"
#include "Support/Canvas.h"
#include "Support/InputRecorder.h"
#include "Support/Wait.h"

namespace qel::test {

inline const std::string connectionCode = "ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2";
inline const std::string connectArguments = "--auto-client 127.0.0.1 17999 " + connectionCode;

/// The smallest rectangle around everything of about that colour.
inline QRect boundsOf(std::uint32_t color, const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (isNear(image.pixel(x, y) & 0xFFFFFF, color, 48)) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

/// A running host that shares this desktop's 1920×1080 monitor, and a second desktop to control it from. On
/// the host, an application records all input, and two marks show where the picture's corners are.
class TwoMachines : public testing::Test {
 protected:
  explicit TwoMachines(const std::string& controllerMonitor = "1920x1080") : controller(controllerMonitor) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(host.launch("--auto-host", "QEL_PASSWORD=" + connectionCode));
    ASSERT_TRUE(host.logs("主机已就绪"));
    recorder.emplace();
    topLeft.emplace(0, 0, 60, 60, markColor);
    bottomRight.emplace(1860, 1020, 60, 60, markColor);
  }

  /// Waits until the controller's window shows the host's screen, and notes where.
  [[nodiscard]] bool seesPicture() {
    const bool seen = waitUntil([&] {
      picture = boundsOf(markColor, controller.windowImage());
      return picture.width() > 400 && std::abs(picture.width() * 9 / 16 - picture.height()) <= 3;
    });
    if (recorder) recorder->takeFocus();
    return seen;
  }

  /// The place in the controller's window that shows this pixel of the host.
  QPoint showing(int x, int y) const {
    return picture.topLeft() + QPoint(x * picture.width() / 1920, y * picture.height() / 1080);
  }

  static constexpr std::uint32_t markColor = 0xFF00FF;

  Machine host;
  Machine controller;
  std::optional<InputRecorder> recorder;
  std::optional<Canvas> topLeft;
  std::optional<Canvas> bottomRight;
  QRect picture;
};

}  // namespace qel::test
