#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "Platform/PixelBuffer.h"
#include "Platform/Queue.h"
#include "Platform/ScreenCapture.h"
#include "Platform/SoundCapture.h"

namespace qel {

class CaptureError : public std::runtime_error {
 public:
  static CaptureError sckFailed(const std::string& reason);
  static CaptureError noDisplay();
  static CaptureError noPermission();

 private:
  using runtime_error::runtime_error;
};

/// Captures one display, without the cursor and without our own windows, and the sound of other programs.
/// Usable from any thread.
class CaptureEngine : public std::enable_shared_from_this<CaptureEngine> {
 public:
  CaptureEngine();
  ~CaptureEngine();

  // Each start takes its own copy of the callbacks.

  /// On the video queue: once at the start, then whenever the picture has changed. `pts` is the uptime.
  std::function<void(PixelBufferRef, Duration pts)> onVideoFrame;
  /// On the audio queue.
  std::function<void(SoundBuffer)> onAudioBuffer;
  /// On the video queue, when the capture has ended by itself.
  std::function<void(const std::string&)> onError;

  /// Blocks until the capture runs; throws `CaptureError`. An unknown display means the first one.
  void start(std::uint32_t displayID, std::int64_t width, std::int64_t height, std::int64_t fps,
             bool captureAudio);
  /// Returns at once: a callback that has begun may still finish. A start in progress is not cancelled.
  void stop();
  bool isRunning() const;

 private:
  struct Stream;

  void startScreen(Stream& stream, const ScreenCapture::Configuration& configuration);

  SerialQueue videoQueue_{"qel.capture.video"};
  SerialQueue audioQueue_{"qel.capture.audio"};
  mutable std::mutex lock_;
  std::unique_ptr<Stream> stream_;
};

}  // namespace qel
