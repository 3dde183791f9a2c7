#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RemoteCore/Media/VideoDecoder.h"
#include "RemoteCore/Media/VideoEncoder.h"

namespace qel::test {

/// Dense dark specks on white, as hard to compress as small text; each `page` has others.
PixelBufferRef textPicture(PixelSize size, int page);
PixelBufferRef solidPicture(PixelSize size, std::uint32_t color);
/// Of the green channel, in dB.
double psnr(const PixelBuffer& a, const PixelBuffer& b);

/// An encoder that is given one picture at a time, with all that it has reported.
struct Encoding {
  Encoding(VideoCodec codec, PixelSize size, int fps = 60, std::int64_t bitrate = 8'000'000);
  Encoding(const Encoding&) = delete;

  /// Fails unless this very picture comes out before another goes in.
  EncodedVideoFrame encode(PixelBufferRef picture, Duration pts = {});

  std::shared_ptr<VideoEncoder> encoder;
  std::vector<VideoFormat> formats;
  std::vector<EncodedVideoFrame> frames;
  /// The callbacks in their order: f for finished, p for parameter sets, e for an encoded frame.
  std::string calls;
};

struct Decoding {
  explicit Decoding(VideoFormat format, Duration errorInterval = 0s);
  Decoding(const Decoding&) = delete;

  /// The picture that this frame gave, if any.
  PixelBufferRef decode(Bytes frame, std::int64_t ptsMicros = 0);

  std::shared_ptr<VideoDecoder> decoder;
  std::vector<std::string> errors;
  PixelBufferRef picture;
  std::int64_t pictureTime = -1;
};

}  // namespace qel::test
