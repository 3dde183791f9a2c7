#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Platform/PixelBuffer.h"

namespace qel {

/// Reuses the memory of yuv420 pictures: fresh pages would cost more than filling them does. A picture may
/// outlive the pool, and be let go on any thread.
class PixelBufferPool {
 public:
  std::shared_ptr<PixelBuffer> take(PixelSize size);

 private:
  struct Spares {
    std::mutex lock;
    std::vector<std::unique_ptr<PixelBuffer>> buffers;
  };

  std::shared_ptr<Spares> spares_ = std::make_shared<Spares>();
};

}  // namespace qel
