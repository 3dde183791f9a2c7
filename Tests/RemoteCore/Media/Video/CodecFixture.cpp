/*
 * Makes test pictures and turns the encoder and decoder, which report through callbacks, into
 * calls that return their result. Encoding posts what the encoder reports to the main queue,
 * records it there and waits for one more frame. Decoding stores what the decoder reports and
 * reads it after the decoder has become idle.
 */
#include "CodecFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Support/Wait.h"

namespace qel::test {
namespace {

template <class Paint>
PixelBufferRef painted(PixelSize size, Paint colorOfNextPixel) {
  const auto picture = std::make_shared<PixelBuffer>(PixelFormat::bgra, size);
  for (int y = 0; y < size.height; ++y) {
    // Rows lie a stride apart, which may be more than four bytes for each pixel of the width.
    auto* row = reinterpret_cast<std::uint32_t*>(picture->plane(0) + y * picture->stride(0));
    for (int x = 0; x < size.width; ++x) row[x] = 0xff000000 | colorOfNextPixel(x, y);
  }
  return picture;
}

}  // namespace

PixelBufferRef textPicture(PixelSize size, int page) {
  // The page is the seed, so the same page gives the same picture again.
  std::mt19937 random(page);
  return painted(size, [&](int x, int y) {
    // Specks can fall on 6 of 9 columns and 14 of 20 rows, and a quarter of those pixels is dark,
    // about 12 percent of the picture.
    return x % 9 < 6 && y % 20 < 14 && random() % 4 == 0 ? 0x202020 : 0xffffff;
  });
}

PixelBufferRef solidPicture(PixelSize size, std::uint32_t color) {
  return painted(size, [color](int, int) { return color; });
}

double psnr(const PixelBuffer& a, const PixelBuffer& b) {
  // Starting above zero keeps the result finite for equal pictures. The second picture must be at
  // least as large as the first.
  double squares = 1e-3;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      squares += std::pow(double(a.colorAt(x, y) >> 8 & 0xff) - double(b.colorAt(x, y) >> 8 & 0xff), 2);
  }
  return 10 * std::log10(255.0 * 255 * a.width() * a.height() / squares);
}

Encoding::Encoding(VideoCodec codec, PixelSize size, int fps, std::int64_t bitrate)
    : encoder(VideoEncoder::create(size.width, size.height, fps, bitrate, codec, true)) {
  // Going through the main queue keeps the reports in order and the records on one queue.
  encoder->onFrameFinished = [this] { mainQueue().post([this] { calls += 'f'; }); };
  encoder->onParameterSets = [this](const VideoFormat& format) {
    mainQueue().post([this, format] {
      calls += 'p';
      formats.push_back(format);
    });
  };
  encoder->onEncodedFrame = [this](const EncodedVideoFrame& frame) {
    mainQueue().post([this, frame] {
      calls += 'e';
      frames.push_back(frame);
    });
  };
  encoder->onError = [](const std::string& text) { ADD_FAILURE() << text; };
}

EncodedVideoFrame Encoding::encode(PixelBufferRef picture, Duration pts) {
  const std::size_t index = frames.size();
  encoder->encode(std::move(picture), pts);
  EXPECT_TRUE(waitUntil([&] { return frames.size() > index; }));
  // If no frame came, the expectation has failed and at() throws instead of reading past the end.
  return frames.at(index);
}

Decoding::Decoding(VideoFormat format, Duration errorInterval)
    : decoder(VideoDecoder::create(std::move(format), errorInterval)) {
  // These callbacks write without a queue, so the results may be read only after waitUntilIdle().
  decoder->onError = [this](const std::string& text) { errors.push_back(text); };
  decoder->onDecodedFrame = [this](PixelBufferRef decoded, std::int64_t ptsMicros) {
    picture = std::move(decoded);
    pictureTime = ptsMicros;
  };
}

PixelBufferRef Decoding::decode(Bytes frame, std::int64_t ptsMicros) {
  decoder->decode(std::move(frame), ptsMicros, false);
  decoder->waitUntilIdle();
  // Moving the picture out leaves null behind, so a later frame that gives nothing does not return
  // this picture again.
  return std::move(picture);
}

}  // namespace qel::test
