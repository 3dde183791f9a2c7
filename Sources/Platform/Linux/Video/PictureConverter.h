#pragma once

#include <map>

#include "Platform/Linux/Video/PixelBufferPool.h"
#include "Platform/PixelBuffer.h"

namespace qel {

/// Makes yuv420 pictures of one size out of pictures of any format and size. For one thread at a time.
class PictureConverter {
 public:
  PixelBufferRef convert(const PixelBuffer& source, PixelSize size);

 private:
  PixelBufferRef scaled(const PixelBuffer& yuv, PixelSize size, std::size_t step = 0);

  PixelBufferPool unscaled_;
  std::map<std::size_t, PixelBufferPool> halves_;
  PixelBufferPool results_;
};

}  // namespace qel
