// Whatever format and frames a host sends, the decoder gives errors, or pictures of a bounded size that can
// be drawn. Input: a video format, then frames, each behind its length.

#include <utility>

#include "Fuzz/Harness.h"
#include "RemoteCore/Media/VideoDecoder.h"
#include "Support/Streams.h"

namespace qel::fuzz {
namespace {

// Seeds are written and inputs are read with this same limit for each part, the format as well as
// a frame.
constexpr std::size_t maxPartSize = 1 << 20;

// Scaling to a small, odd view and reading the last pixel touch the far edges of the picture,
// where a wrong size or stride would show.
void draw(const PixelBuffer& picture) {
  const auto [width, height] = picture.size();
  require(width > 0 && height > 0 && width <= 16384 && height <= 16384, "a picture has a sane size");
  constexpr PixelSize view{33, 17};
  std::vector<std::uint8_t> pixels(4 * view.width * view.height);
  picture.renderRGB(pixels.data(), 4 * view.width, view);
  picture.colorAt(width - 1, height - 1);
}

// Gives null for a missing or malformed format and for one that the decoder refuses. Any other
// exception passes through and ends the run.
std::shared_ptr<VideoDecoder> decoderFor(const std::optional<Bytes>& payload) {
  try {
    const auto format = payload ? VideoFormat::decodePayload(*payload) : std::nullopt;
    return format ? VideoDecoder::create(*format) : nullptr;
  } catch (const VideoDecoderError&) {
    return nullptr;
  }
}

}  // namespace

std::vector<Bytes> seeds() {
  std::vector<Bytes> seeds;
  for (const auto codec : {VideoCodec::h264, VideoCodec::hevc}) {
    // The first size fills whole blocks of 16 pixels. The second doesn't, so in H.264 its 90 by 70
    // pixels are cropped from 96 by 80.
    for (const auto size : {PixelSize{64, 64}, PixelSize{90, 70}}) {
      const auto clip = test::encodeClip(codec, size, {40, 120, 220});
      ByteWriter seed;
      seed.blob(clip.format.encodePayload(), maxPartSize);
      for (const auto& frame : clip.frames) seed.blob(frame.data, maxPartSize);
      seeds.push_back(seed.take());
    }
  }
  return seeds;
}

void run(ByteSpan input) {
  ByteReader parts(input);
  const auto decoder = decoderFor(parts.blob(maxPartSize));
  if (!decoder) return;

  std::int64_t lastTime = 0;
  decoder->onDecodedFrame = [&](const PixelBufferRef& picture, std::int64_t ptsMicros) {
    // The exchange stores the new time and returns the previous one. Times start at 1, so the
    // first picture passes against 0, and a second picture for the same frame fails.
    require(std::exchange(lastTime, ptsMicros) < ptsMicros, "a frame gives at most one picture, in order");
    draw(*picture);
  };
  for (std::int64_t time = 1; auto frame = parts.blob(maxPartSize); ++time) {
    decoder->decode(std::move(*frame), time, false);
  }
  // The callback refers to lastTime, which is destroyed before the decoder, so no picture may
  // still be under way when this function ends.
  decoder->waitUntilIdle();
  require(!decoder->isFallingBehind(), "no frame stays counted as waiting");
}

}  // namespace qel::fuzz
