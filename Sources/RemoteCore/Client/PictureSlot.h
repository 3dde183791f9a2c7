#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "RemoteCore/Client/ClientContext.h"

namespace qel {

/// Carries the pictures of a connection's decoders to the delegate. At most one waits for the main thread: a
/// newer one takes its place. Make it with std::make_shared; usable from any thread.
class PictureSlot : public std::enable_shared_from_this<PictureSlot> {
 public:
  explicit PictureSlot(std::shared_ptr<ClientReporter> reporter) : reporter_(std::move(reporter)) {}

  void put(PixelBufferRef picture, std::int64_t ptsMicros);
  /// No picture follows a report that is posted after this.
  void close();

 private:
  void deliver();

  const std::shared_ptr<ClientReporter> reporter_;
  std::mutex mutex_;  // Guards what follows.
  PixelBufferRef picture_;
  std::int64_t ptsMicros_ = 0;
  bool isClosed_ = false;
};

}  // namespace qel
