#include "Platform/Linux/Video/PixelBufferPool.h"

namespace qel {
namespace {

constexpr std::size_t maxSpares = 4;

}  // namespace

std::shared_ptr<PixelBuffer> PixelBufferPool::take(PixelSize size) {
  std::unique_ptr<PixelBuffer> buffer;
  if (const std::lock_guard guard(spares_->lock); !spares_->buffers.empty()) {
    buffer = std::move(spares_->buffers.back());
    spares_->buffers.pop_back();
  }
  if (!buffer || buffer->size() != size) buffer = std::make_unique<PixelBuffer>(PixelFormat::yuv420, size);

  return {buffer.release(), [home = std::weak_ptr(spares_)](PixelBuffer* returned) {
            std::unique_ptr<PixelBuffer> owned(returned);
            const auto spares = home.lock();
            if (!spares) return;
            const std::lock_guard guard(spares->lock);
            if (spares->buffers.size() < maxSpares) spares->buffers.push_back(std::move(owned));
          }};
}

}  // namespace qel
