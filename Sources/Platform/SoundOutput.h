#pragma once

#include <functional>
#include <memory>
#include <span>

#include "Platform/Queue.h"
#include "Platform/SoundBuffer.h"

namespace qel {

/// Plays sound in `desktopSoundFormat` on the desktop's output, fetching it shortly before it is heard. After
/// a while without sound it lets go of the device.
///
/// It is used, and calls back, on the queue it was given; it may be dropped on any thread.
class SoundOutput {
 public:
  struct Callbacks {
    /// Hands over up to that many interleaved samples, in whole frames.
    std::function<std::vector<float>(std::size_t limit)> render;
    /// The device was changed, lost or let go: whatever was waiting for it is out of date.
    std::function<void()> onInterrupted;
    /// Frames that went by on the device, sound and silence alike, from its opening until it is lost. A
    /// device let go in silence still counts.
    std::function<void(std::size_t frames)> onRendered;
  };

  SoundOutput(SerialQueue queue, Callbacks callbacks);
  SoundOutput(const SoundOutput&) = delete;
  ~SoundOutput();

  /// Says that there is something to render, and opens the device if need be. Without a device that ends in
  /// `onInterrupted`.
  void play();

 private:
  class Playback;

  SerialQueue queue_;
  std::shared_ptr<Playback> playback_;
};

}  // namespace qel
