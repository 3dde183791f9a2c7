#include "QELRemote/EncoderBench.h"

#include <fmt/format.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "RemoteCore/Media/VideoDecoder.h"
#include "RemoteCore/Media/VideoEncoder.h"

namespace qel::EncoderBenchmark {
namespace {

constexpr int pictureCount = 6;

/// How many frames came out, and how closely they followed each other.
class Arrivals {
 public:
  void add() {
    last_ = Clock::now();
    if (count_++ == 0) first_ = last_;
  }

  int count() const { return count_; }
  double rate() const { return last_ > first_ ? (count_ - 1) / toSeconds(last_ - first_) : 0; }

 private:
  int count_ = 0;
  Instant first_;
  Instant last_;
};

struct Encoded {
  std::optional<VideoFormat> format;
  std::vector<EncodedVideoFrame> frames;
  Arrivals arrivals;
  int dropped = 0;
};

/// What a codec's callbacks collect. They share it, since one may still be running when the pass is over.
template <class Value>
class Collected {
 public:
  template <class Change>
  void update(Change change) {
    const std::lock_guard guard(lock_);
    change(value_);
  }

  Value copy() const {
    const std::lock_guard guard(lock_);
    return value_;
  }

 private:
  mutable std::mutex lock_;
  Value value_;
};

/// Grey lines, a shade lighter from row to row; no two pictures are alike.
std::vector<PixelBufferRef> makePictures(PixelSize size) {
  std::vector<PixelBufferRef> pictures;
  try {
    for (int number = 0; number < pictureCount; ++number) {
      const auto picture = std::make_shared<PixelBuffer>(PixelFormat::bgra, size);
      for (int row = 0; row < size.height; ++row)
        std::memset(picture->plane(0) + row * picture->stride(0), 40 * number + 20 + row % 64,
                    4 * size.width);
      pictures.push_back(picture);
    }
  } catch (const std::bad_alloc&) {
    pictures.clear();
  }
  return pictures;
}

std::shared_ptr<Collected<Encoded>> collectOutput(VideoEncoder& encoder) {
  const auto output = std::make_shared<Collected<Encoded>>();
  encoder.onParameterSets = [output](const VideoFormat& format) {
    output->update([&](Encoded& encoded) {
      if (!encoded.format) encoded.format = format;
    });
    fmt::print("BENCH format: {} {}x{}\n", format.codecLabel(), format.width, format.height);
  };
  encoder.onEncodedFrame = [output](EncodedVideoFrame frame) {
    output->update([&](Encoded& encoded) {
      encoded.arrivals.add();
      encoded.frames.push_back(std::move(frame));
    });
  };
  encoder.onDroppedFrame = [output] { output->update([](Encoded& encoded) { ++encoded.dropped; }); };
  encoder.onError = [](const std::string& text) { fmt::print("BENCH encoder: {}\n", text); };
  return output;
}

Encoded measureEncoding(VideoEncoder& encoder, const std::vector<PixelBufferRef>& pictures, int fps) {
  const auto output = collectOutput(encoder);
  const auto timeOfFrame = [fps](int number) { return Duration(1s) * number / fps; };
  const int frameCount = fps * 3 / 2;
  const Instant start = Clock::now();
  for (int number = 0; number < frameCount; ++number) {
    encoder.encode(pictures[number % pictureCount], timeOfFrame(number));
    std::this_thread::sleep_until(start + timeOfFrame(number + 1));
  }
  std::this_thread::sleep_for(2s);
  const double sendTime = toSeconds(Clock::now() - start);
  Encoded encoded = output->copy();
  encoder.invalidate();

  double bits = 0;
  for (const EncodedVideoFrame& frame : encoded.frames) bits += 8.0 * frame.data.size();
  fmt::print("BENCH encode: {}/{} frames, dropped {}, send {:.2f}s -> {:.1f} fps, {:.1f} Mbps avg\n",
             encoded.frames.size(), frameCount, encoded.dropped, sendTime, encoded.arrivals.rate(),
             bits / sendTime / 1e6);
  return encoded;
}

void waitUntilQuiet(const Collected<Arrivals>& output) {
  constexpr int quietPolls = 8;
  const Instant deadline = Clock::now() + 6s;
  int previousCount = -1;
  for (int pollsLeft = quietPolls; pollsLeft > 0 && Clock::now() < deadline;) {
    std::this_thread::sleep_for(100ms);
    const int count = output.copy().count();
    pollsLeft = count == previousCount ? pollsLeft - 1 : quietPolls;
    previousCount = count;
  }
}

void measureDecoding(VideoDecoder& decoder, std::vector<EncodedVideoFrame> frames) {
  const auto output = std::make_shared<Collected<Arrivals>>();
  decoder.onDecodedFrame = [output](PixelBufferRef, std::int64_t) {
    output->update(std::mem_fn(&Arrivals::add));
  };

  const Instant start = Clock::now();
  for (EncodedVideoFrame& frame : frames)
    decoder.decode(std::move(frame.data), frame.ptsMicros, frame.keyframe);
  waitUntilQuiet(*output);
  const double decodeTime = toSeconds(Clock::now() - start);
  const Arrivals decoded = output->copy();
  decoder.invalidate();

  fmt::print("BENCH decode: {}/{} frames in {:.2f}s -> {:.1f} fps\n\n", decoded.count(), frames.size(),
             decodeTime, decoded.rate());
}

std::shared_ptr<VideoDecoder> makeDecoder(const std::optional<VideoFormat>& format) {
  try {
    return format ? VideoDecoder::create(*format) : nullptr;
  } catch (const VideoDecoderError&) {
    return nullptr;
  }
}

}  // namespace

void run(int width, int height, int fps) {
  fmt::print("BENCH === {}x{} @ {} ===\n", width, height, fps);
  const std::int64_t bitrate = fps < 120 ? 60'000'000 : 120'000'000;
  auto encoder = VideoEncoder::create(width, height, fps, bitrate, VideoCodec::hevc);
  if (!encoder) return fmt::print("BENCH encoder creation FAILED\n");

  const auto pictures = makePictures({width, height});
  if (pictures.empty()) return fmt::print("BENCH pixel buffer creation FAILED\n");
  Encoded encoded = measureEncoding(*encoder, pictures, fps);
  // An encoder that fell behind would otherwise go on working through the decoder's turn.
  encoder.reset();

  const auto decoder = makeDecoder(encoded.format);
  if (!decoder) return fmt::print("BENCH decoder creation FAILED\n");
  measureDecoding(*decoder, std::move(encoded.frames));
}

}  // namespace qel::EncoderBenchmark
