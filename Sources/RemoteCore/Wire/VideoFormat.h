/*
 * Holds what describes a video stream: codec, size and parameter sets.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Bytes.h"

namespace qel {

// These numbers go on the wire; 0 stays unused, because the decoder reads a missing byte as 0.
enum class VideoCodec : std::uint8_t { h264 = 1, hevc = 2 };

struct VideoFormat {
  VideoCodec codec = VideoCodec::h264;
  std::int64_t width = 0;
  std::int64_t height = 0;
  /// One NAL unit each, without start code or length.
  std::vector<Bytes> parameterSets;

  std::string codecLabel() const { return codec == VideoCodec::hevc ? "HEVC" : "H.264"; }

  Bytes encodePayload() const;
  static std::optional<VideoFormat> decodePayload(ByteSpan payload);

  bool operator==(const VideoFormat&) const = default;
};

}  // namespace qel
