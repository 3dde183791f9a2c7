#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Page.h"

#include "Platform/Linux/XConnection.h"

namespace qel {
class SharedImage;
}

namespace qel::bench {

/// Covers a display with the scrolling page, and writes each frame's number across its middle.
class Painter {
 public:
  explicit Painter(const std::string& display);

  /// Returns once the frame is on the screen.
  void paint(int frame);

 private:
  std::unique_ptr<XConnection> connection_;
  Page page_;
  unsigned long window_;
  unsigned long pagePixmap_;
};

/// Reads a display, which a picture of the painter's display should fill.
class Reader {
 public:
  explicit Reader(const std::string& display);
  ~Reader();

  /// Returns when something has been drawn, or after a short while.
  void waitForDrawing();
  std::optional<int> frameNumber();
  /// Whether the page shows in the middle of the display, at whatever size.
  bool showsPaper();
  /// Valid until the next call.
  const PixelBuffer& pixels();

 private:
  std::unique_ptr<XConnection> connection_;
  PixelSize size_;
  unsigned long damage_;
  std::unique_ptr<SharedImage> row_;
  std::unique_ptr<SharedImage> screen_;
};

/// Asks the window manager to let the window fill its display.
void makeFullScreen(const std::string& display, unsigned long window);

}  // namespace qel::bench
