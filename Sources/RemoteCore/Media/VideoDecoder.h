#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Bytes.h"
#include "Platform/PixelBuffer.h"
#include "Platform/Queue.h"
#include "RemoteCore/Wire/VideoFormat.h"

namespace qel {

class Decompressor;

class VideoDecoderError : public std::runtime_error {
 public:
  static VideoDecoderError formatCreationFailed(int status);
  static VideoDecoderError sessionCreationFailed(int status);

 private:
  using runtime_error::runtime_error;
};

/// Decodes the frames of one video format into pictures that are ready to be shown. Its operations queue
/// their work and return at once.
class VideoDecoder : public std::enable_shared_from_this<VideoDecoder> {
 public:
  /// Throws `VideoDecoderError`. Failures are reported at most once per `errorInterval`.
  static std::shared_ptr<VideoDecoder> create(VideoFormat format, Duration errorInterval = 1s);
  ~VideoDecoder();

  /// Set before the first frame; called on the decoder's queue.
  std::function<void(PixelBufferRef, std::int64_t ptsMicros)> onDecodedFrame;
  std::function<void(const std::string&)> onError;

  const VideoFormat& format() const { return format_; }

  void decode(Bytes data, std::int64_t ptsMicros, bool keyframe);
  void invalidate();

  /// Whether so many frames are waiting that more would only add delay. A live stream then drops frames and
  /// starts again from a keyframe.
  bool isFallingBehind() const;
  /// Blocks until the work queued so far is done.
  void waitUntilIdle() const;

 private:
  VideoDecoder(VideoFormat format, Duration errorInterval);
  void process(ByteSpan data, std::int64_t ptsMicros);
  void reportThrottled(const std::string& text);

  const VideoFormat format_;
  const Duration errorInterval_;
  std::atomic<int> waitingFrames_ = 0;
  SerialQueue queue_{"qel.video.decoder"};

  // Touched only on the queue.
  std::unique_ptr<Decompressor> decompressor_;
  std::optional<Instant> lastDecodeErrorLog_;
};

}  // namespace qel
