#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bytes.h"
#include "Platform/PixelBuffer.h"
#include "Platform/Queue.h"
#include "RemoteCore/Wire/VideoFormat.h"

namespace qel {

class Compressor;

struct EncodedVideoFrame {
  /// NAL units, each behind a 4-byte big-endian length. The parameter sets travel apart.
  Bytes data;
  std::int64_t ptsMicros = 0;
  bool keyframe = false;
};

/// Turns pictures into a real-time H.264 or HEVC stream. Its operations queue their work and return at once.
class VideoEncoder : public std::enable_shared_from_this<VideoEncoder> {
 public:
  /// Null when no encoder can be made. Without hardware for HEVC the result is H.264, unless
  /// `allowsSoftwareHEVC`: that is too slow to be a default, and is for users who chose HEVC by name.
  static std::shared_ptr<VideoEncoder> create(std::int64_t width, std::int64_t height, std::int64_t fps,
                                              std::int64_t bitrate, VideoCodec preferredCodec,
                                              bool allowsSoftwareHEVC = false);
  ~VideoEncoder();

  /// Set before the first picture; called on the encoder's queue.
  std::function<void(EncodedVideoFrame)> onEncodedFrame;
  /// Before the first keyframe, and before any later one whose parameter sets differ.
  std::function<void(const VideoFormat&)> onParameterSets;
  std::function<void(const std::string&)> onError;
  std::function<void()> onDroppedFrame;
  /// Once for every picture, whatever became of it.
  std::function<void()> onFrameFinished;

  VideoCodec codec() const { return codec_; }
  std::int64_t width() const { return width_; }
  std::int64_t height() const { return height_; }
  std::int64_t fps() const { return fps_; }
  std::int64_t bitrate() const { return bitrate_; }

  /// The same picture may be given again, which sharpens it at the far end.
  void encode(PixelBufferRef pixelBuffer, Duration pts);
  void forceKeyframe();
  void invalidate();

 private:
  VideoEncoder(std::int64_t width, std::int64_t height, std::int64_t fps, std::int64_t bitrate);
  bool open(VideoCodec codec, bool allowsSoftware);
  void submit(const PixelBufferRef& picture, Duration pts);
  void deliver(ByteSpan stream, bool keyframe, Duration pts);

  VideoCodec codec_ = VideoCodec::h264;
  const std::int64_t width_;
  const std::int64_t height_;
  const std::int64_t fps_;
  const std::int64_t bitrate_;
  SerialQueue queue_{"qel.video.encoder"};

  // Touched only on the queue.
  std::unique_ptr<Compressor> compressor_;
  bool forceKeyframeNext_ = false;
  Duration lastKeyframePts_{};
  std::vector<Bytes> lastParameterSets_;
};

}  // namespace qel
