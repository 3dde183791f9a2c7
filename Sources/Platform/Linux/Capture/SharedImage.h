#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "Platform/PixelBuffer.h"

namespace qel {

/// Memory that the X server writes pixels straight into.
class SharedImage {
 public:
  /// Throws std::runtime_error.
  SharedImage(Display* display, PixelSize size);
  SharedImage(const SharedImage&) = delete;
  ~SharedImage();

  /// Reads from a drawable of 24 bits a pixel. False if the server refuses.
  bool read(Drawable drawable, int x, int y);
  /// What was read last.
  const PixelBuffer& pixels() const { return *pixels_; }

 private:
  Display* display_;
  XShmSegmentInfo segment_{};
  XImage image_{};
  std::unique_ptr<PixelBuffer> pixels_;
};

}  // namespace qel
