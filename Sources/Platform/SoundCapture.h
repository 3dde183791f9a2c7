#pragma once

#include <functional>
#include <memory>

#include "Platform/Queue.h"
#include "Platform/SoundBuffer.h"

namespace qel {

/// Captures, for as long as it lives, what other programs play: never our own playback, never a microphone.
///
/// It cannot fail. Without a sound server it is silent and waits for one, and while nothing sounds it
/// delivers nothing. It may be made and dropped on any thread, and neither blocks.
class SoundCapture {
 public:
  /// `onBuffer` runs on `queue` with short blocks in `desktopSoundFormat`. A call that has already begun may
  /// outlast this object, so it must hold what it touches.
  SoundCapture(SerialQueue queue, std::function<void(SoundBuffer)> onBuffer);
  SoundCapture(const SoundCapture&) = delete;
  ~SoundCapture();

 private:
  class Recorder;

  SerialQueue queue_;
  std::shared_ptr<Recorder> recorder_;
};

}  // namespace qel
