#pragma once

#include "Platform/PixelBuffer.h"

namespace qel::bench {

/// An endless page, filled from edge to edge with small print, that scrolls by a few pixels each frame.
class Page {
 public:
  explicit Page(PixelSize screen);

  PixelSize screen() const { return screen_; }
  /// All that `topRow` ever scrolls over, as bgra.
  const PixelBuffer& pixels() const { return pixels_; }
  int topRow(int frame) const;
  /// What the screen shows in this frame, valid for as long as the page is.
  PixelBufferRef view(int frame);

 private:
  PixelSize screen_;
  PixelBuffer pixels_;
};

}  // namespace qel::bench
