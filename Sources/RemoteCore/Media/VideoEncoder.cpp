#include "RemoteCore/Media/VideoEncoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "Platform/Callback.h"
#include "Platform/Compression.h"
#include "RemoteCore/Media/NalUnits.h"

namespace qel {
namespace {

constexpr std::int64_t minBitrate = 1'000'000;
constexpr std::chrono::seconds maxKeyframeInterval{2};

std::int64_t evenSide(std::int64_t side) {
  return std::max<std::int64_t>(side / 2 * 2, 2);
}

int saturated(std::int64_t number) {
  return static_cast<int>(std::min<std::int64_t>(number, INT_MAX));
}

/// To the nearest, halves away from zero.
std::int64_t roundedMicros(Duration time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time + (time < 0s ? -500ns : 500ns)).count();
}

}  // namespace

std::shared_ptr<VideoEncoder> VideoEncoder::create(std::int64_t width, std::int64_t height, std::int64_t fps,
                                                   std::int64_t bitrate, VideoCodec preferredCodec,
                                                   bool allowsSoftwareHEVC) {
  const std::shared_ptr<VideoEncoder> encoder(new VideoEncoder(width, height, fps, bitrate));
  if (preferredCodec == VideoCodec::hevc && encoder->open(VideoCodec::hevc, allowsSoftwareHEVC))
    return encoder;
  return encoder->open(VideoCodec::h264, true) ? encoder : nullptr;
}

VideoEncoder::VideoEncoder(std::int64_t width, std::int64_t height, std::int64_t fps, std::int64_t bitrate)
    : width_(evenSide(width)),
      height_(evenSide(height)),
      fps_(std::max<std::int64_t>(fps, 1)),
      bitrate_(std::max(bitrate, minBitrate)) {}

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::open(VideoCodec codec, bool allowsSoftware) {
  codec_ = codec;
  compressor_ = Compressor::create({.compression = nal::compressionOf(codec),
                                    .size = {saturated(width_), saturated(height_)},
                                    .fps = saturated(fps_),
                                    .bitrate = bitrate_,
                                    .maxKeyframeInterval = saturated(fps_ * maxKeyframeInterval.count()),
                                    .allowsSoftware = allowsSoftware});
  return compressor_ != nullptr;
}

void VideoEncoder::encode(PixelBufferRef pixelBuffer, Duration pts) {
  queue_.post(weakly(this, [this, picture = std::move(pixelBuffer), pts] { submit(picture, pts); }));
}

void VideoEncoder::forceKeyframe() {
  queue_.post(weakly(this, [this] { forceKeyframeNext_ = true; }));
}

void VideoEncoder::invalidate() {
  queue_.post(weakly(this, [this] { compressor_.reset(); }));
}

void VideoEncoder::submit(const PixelBufferRef& picture, Duration pts) {
  if (!compressor_) return notify(onFrameFinished);

  // The codec only counts frames, and a quiet screen yields few of them.
  const bool isKeyframeDue = pts - lastKeyframePts_ >= maxKeyframeInterval;
  const auto result =
      compressor_->compress(picture, std::exchange(forceKeyframeNext_, false) || isKeyframeDue);

  const auto* failure = std::get_if<CodecFailure>(&result);
  if (failure && failure->stage == CodecFailure::Stage::submission) {
    notify(onError, fmt::format("送帧到编码器失败 ({})", failure->status));
    return notify(onFrameFinished);
  }
  notify(onFrameFinished);
  if (failure) return notify(onError, fmt::format("编码失败 ({})", failure->status));

  const auto& frame = std::get<CompressedFrame>(result);
  if (frame.stream.empty()) return notify(onDroppedFrame);
  deliver(frame.stream, frame.keyframe, pts);
}

void VideoEncoder::deliver(ByteSpan stream, bool keyframe, Duration pts) {
  std::vector<ByteSpan> units;
  std::vector<Bytes> parameterSets;
  for (const ByteSpan unit : nal::splitAtStartCodes(stream)) {
    if (nal::kindOf(codec_, unit) == nal::Kind::other) {
      units.push_back(unit);
    } else {
      parameterSets.push_back(toBytes(unit));
    }
  }

  if (keyframe) lastKeyframePts_ = pts;
  if (keyframe && !parameterSets.empty() && parameterSets != lastParameterSets_) {
    lastParameterSets_ = parameterSets;
    notify(onParameterSets, VideoFormat{codec_, width_, height_, std::move(parameterSets)});
  }
  if (!units.empty())
    notify(onEncodedFrame, EncodedVideoFrame{nal::joinWithLengths(units), roundedMicros(pts), keyframe});
}

}  // namespace qel
