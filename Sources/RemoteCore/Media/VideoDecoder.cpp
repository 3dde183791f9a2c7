/*
 * Turns wire frames of one format into pictures. The constructor checks the parameter sets and
 * opens the decompressor with them. Each frame then waits its turn on a serial queue, is split at
 * its lengths, loses any parameter sets, is rejoined with start codes and decompressed. Pictures
 * and throttled errors leave through the callbacks on that same queue.
 */
#include "RemoteCore/Media/VideoDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "Platform/Callback.h"
#include "Platform/Compression.h"
#include "RemoteCore/Media/NalUnits.h"
#include "RemoteCore/Media/SequenceParameters.h"

namespace qel {
namespace {

// Enough to ride out a keyframe and a burst from the network, and a fraction of a second at any rate.
constexpr int maxWaitingFrames = 8;

/// The parameter sets as the codec takes them, if they are complete and harmless.
std::optional<Bytes> formatDescription(const VideoFormat& format) {
  std::set missing{nal::Kind::sequenceParameters, nal::Kind::pictureParameters};
  if (format.codec == VideoCodec::hevc) missing.insert(nal::Kind::videoParameters);

  std::vector<ByteSpan> sets;
  for (const Bytes& set : format.parameterSets) {
    // `kindOf` reads the first byte, so an empty set must not reach it.
    if (set.empty()) continue;
    const nal::Kind kind = nal::kindOf(format.codec, set);
    // Applies to every sequence set, not just the first, because all of them are passed to the
    // codec.
    if (kind == nal::Kind::sequenceParameters && !describesSanePictures(format.codec, set))
      return std::nullopt;
    // Erasing a kind twice does nothing, so repeated sets are accepted and passed on as well.
    missing.erase(kind);
    sets.push_back(set);
  }
  return missing.empty() ? nal::joinWithStartCodes(sets) : std::nullopt;
}

/// The frame as the codec takes it. Parameter sets inside it are left out: ours were checked, and they stay.
std::optional<Bytes> streamOf(VideoCodec codec, ByteSpan frame) {
  auto units = nal::splitAtLengths(frame);
  if (!units) return std::nullopt;
  std::erase_if(*units, [codec](ByteSpan unit) { return nal::kindOf(codec, unit) != nal::Kind::other; });
  // A frame with nothing but parameter sets gives no stream, and `process` reports it as invalid
  // data.
  return units->empty() ? std::nullopt : nal::joinWithStartCodes(*units);
}

std::string describe(CodecFailure failure) {
  const bool wasRefused = failure.stage == CodecFailure::Stage::submission;
  return fmt::format("{} ({})", wasRefused ? "送帧到解码器失败" : "解码失败", failure.status);
}

}  // namespace

VideoDecoderError VideoDecoderError::formatCreationFailed(int status) {
  return VideoDecoderError(fmt::format("视频参数解析失败 ({})", status));
}

VideoDecoderError VideoDecoderError::sessionCreationFailed(int status) {
  return VideoDecoderError(fmt::format("硬件解码器创建失败 ({})", status));
}

std::shared_ptr<VideoDecoder> VideoDecoder::create(VideoFormat format, Duration errorInterval) {
  return std::shared_ptr<VideoDecoder>(new VideoDecoder(std::move(format), errorInterval));
}

VideoDecoder::VideoDecoder(VideoFormat format, Duration errorInterval)
    : format_(std::move(format)), errorInterval_(errorInterval) {
  const auto description = formatDescription(format_);
  // Throwing from the constructor keeps `create` from returning a decoder that never had a
  // decompressor.
  if (!description) throw VideoDecoderError::formatCreationFailed(-1);

  auto created = Decompressor::create(nal::compressionOf(format_.codec), *description);
  if (const auto* failure = std::get_if<CodecFailure>(&created)) {
    // Invalid data at this point concerns the parameter sets, so it counts as a format error;
    // other failures are put down to the session.
    if (failure->status == CodecFailure::invalidData().status)
      throw VideoDecoderError::formatCreationFailed(-1);
    throw VideoDecoderError::sessionCreationFailed(failure->status);
  }
  decompressor_ = std::get<std::unique_ptr<Decompressor>>(std::move(created));
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::decode(Bytes data, std::int64_t ptsMicros, bool /*keyframe*/) {
  // Raised before posting, because the task may run and lower it before `post` returns.
  ++waitingFrames_;
  queue_.post(weakly(this, [this, data = std::move(data), ptsMicros] {
    // Lowered before decoding, so the frame being decoded no longer counts as waiting.
    --waitingFrames_;
    process(data, ptsMicros);
  }));
}

void VideoDecoder::invalidate() {
  // Goes through the queue because `process` uses the decompressor there. Frames posted earlier
  // are still decoded; later ones are dropped without an error.
  queue_.post(weakly(this, [this] { decompressor_.reset(); }));
}

bool VideoDecoder::isFallingBehind() const {
  return waitingFrames_ >= maxWaitingFrames;
}

void VideoDecoder::waitUntilIdle() const {
  // The empty task runs after everything posted before it, so its end means those frames are done.
  queue_.wait([] {});
}

void VideoDecoder::process(ByteSpan data, std::int64_t ptsMicros) {
  if (!decompressor_ || data.empty()) return;
  auto stream = streamOf(format_.codec, data);
  if (!stream) return reportThrottled(describe(CodecFailure::invalidData()));

  auto result = decompressor_->decompress(std::move(*stream));
  if (const auto* failure = std::get_if<CodecFailure>(&result)) return reportThrottled(describe(*failure));
  // A result without a picture is not an error, and nothing is delivered for it.
  if (auto& picture = std::get<PixelBufferRef>(result)) notify(onDecodedFrame, std::move(picture), ptsMicros);
}

void VideoDecoder::reportThrottled(const std::string& text) {
  const Instant now = Clock::now();
  // Measured from the last report, not the last failure, so steady failures can't silence
  // themselves. With an interval of 1 s and failures at 0, 400 and 1100 ms, the first and third
  // are reported.
  if (lastDecodeErrorLog_ && now - *lastDecodeErrorLog_ <= errorInterval_) return;
  lastDecodeErrorLog_ = now;
  notify(onError, text);
}

}  // namespace qel
