#include "RemoteCore/Client/PictureSlot.h"

#include <utility>

namespace qel {

void PictureSlot::put(PixelBufferRef picture, std::int64_t ptsMicros) {
  const std::lock_guard lock(mutex_);
  if (isClosed_) return;
  if (!picture_) mainQueue().post(weakly(this, [this] { deliver(); }));
  picture_ = std::move(picture);
  ptsMicros_ = ptsMicros;
}

void PictureSlot::close() {
  const std::lock_guard lock(mutex_);
  isClosed_ = true;
  picture_.reset();
}

void PictureSlot::deliver() {
  std::unique_lock lock(mutex_);
  const auto picture = std::exchange(picture_, nullptr);
  const auto ptsMicros = ptsMicros_;
  lock.unlock();
  if (const auto delegate = reporter_->delegate(); delegate && picture) {
    delegate->didDecodeFrame(picture, ptsMicros);
  }
}

}  // namespace qel
