#include <fmt/format.h>

#include <ctime>
#include <stdexcept>
#include <thread>

#include "Desktop.h"
#include "Measurements.h"
#include "Platform/Compression.h"
#include "RemoteCore/Media/CaptureEngine.h"
#include "RemoteCore/Media/EncodeCredit.h"
#include "RemoteCore/Media/VideoDecoder.h"
#include "RemoteCore/Media/VideoEncoder.h"

namespace qel::bench {
namespace {

constexpr int fps = 60, seconds = 4;

/// Takes pictures to the end of their way, and adds up what they cost since it was made.
class Tally {
 public:
  explicit Tally(PixelSize size) : shown_(PixelFormat::bgra, size) {}

  void show(const PixelBuffer& picture, Instant began) {
    picture.renderRGB(shown_.plane(0), shown_.stride(0), shown_.size());
    last_ = Clock::now();
    if (times_.empty()) first_ = last_;
    times_.push_back(last_ - began);
  }

  void print(const std::string& name) const {
    const double processorTime = 1000.0 * (std::clock() - processorStart_) / CLOCKS_PER_SEC;
    fmt::print("{0}_ms={1:.1f} {0}_cpu_ms={2:.1f} {0}_fps={3:.1f}\n", name, percentile(times_, 0.5),
               processorTime / times_.size(), (times_.size() - 1) / toSeconds(last_ - first_));
  }

 private:
  PixelBuffer shown_;
  std::vector<Duration> times_;
  Instant first_;
  Instant last_;
  std::clock_t processorStart_ = std::clock();
};

}  // namespace

void measureFloor(PixelSize size, int megabits) {
  Page page(size);
  const auto compressor =
      Compressor::create({Compression::h264, size, fps, megabits * 1'000'000LL, 2 * fps, true});
  if (!compressor) throw std::runtime_error("no encoder");
  const auto encode = [&](int frame) {
    return toBytes(std::get<CompressedFrame>(compressor->compress(page.view(frame), false)).stream);
  };
  const Bytes keyframe = encode(0);
  const auto decompressor = std::get<0>(Decompressor::create(Compression::h264, {}));
  decompressor->decompress(keyframe);

  Tally tally(size);
  atRate(fps, seconds, [&](int frame) {
    const Instant began = Clock::now();
    tally.show(*std::get<PixelBufferRef>(decompressor->decompress(encode(frame))), began);
  });
  tally.print("floor");
}

void measureEngines(const std::string& display, int megabits) {
  Painter painter(display);
  const Monitor monitor = mainMonitor().value();
  const auto encoder =
      VideoEncoder::create(monitor.width, monitor.height, fps, megabits * 1'000'000LL, VideoCodec::h264);
  if (!encoder) throw std::runtime_error("no encoder");

  const auto tally = std::make_shared<Tally>(PixelSize{monitor.width, monitor.height});
  const auto decoder = std::make_shared<std::shared_ptr<VideoDecoder>>();
  encoder->onParameterSets = [=](const VideoFormat& format) {
    *decoder = VideoDecoder::create(format);
    (*decoder)->onDecodedFrame = [tally](const PixelBufferRef& picture, std::int64_t ptsMicros) {
      tally->show(*picture, Instant(ptsMicros * 1us));
    };
  };
  encoder->onEncodedFrame = [decoder](EncodedVideoFrame frame) {
    (*decoder)->decode(std::move(frame.data), frame.ptsMicros, frame.keyframe);
  };
  const auto capture = std::make_shared<CaptureEngine>();
  const auto credit = std::make_shared<EncodeCredit>(3);
  encoder->onFrameFinished = [credit] { credit->release(); };
  capture->onVideoFrame = [encoder, credit](PixelBufferRef picture, Duration pts) {
    if (credit->acquire()) encoder->encode(std::move(picture), pts);
  };

  capture->start(monitor.id, monitor.width, monitor.height, fps, false);
  atRate(fps, seconds, [&](int frame) { painter.paint(frame); });
  std::this_thread::sleep_for(500ms);
  capture->stop();
  if (!*decoder) throw std::runtime_error("nothing was captured");
  (*decoder)->invalidate();
  (*decoder)->waitUntilIdle();
  tally->print("engines");
}

}  // namespace qel::bench
