#include <libyuv.h>

#include <cstring>
#include <map>
#include <mutex>

#include "Platform/Compression.h"
#include "Platform/Linux/Video/EncoderCandidates.h"
#include "Platform/Linux/Video/Libav.h"
#include "Platform/Linux/Video/PictureConverter.h"

namespace qel {
namespace {

using Engine = EncoderCandidate::Engine;

void configure(AVCodecContext& context, const CompressorSettings& settings) {
  context.width = settings.size.width;
  context.height = settings.size.height;
  context.pix_fmt = AV_PIX_FMT_YUV420P;
  context.time_base = {1, settings.fps};
  context.framerate = {settings.fps, 1};
  context.gop_size = settings.maxKeyframeInterval;
  context.max_b_frames = 0;

  // A buffer of a quarter second allows 1.25 times the rate in any second. Less makes keyframes of text
  // unreadable.
  context.bit_rate = settings.bitrate;
  context.rc_max_rate = settings.bitrate;
  context.rc_buffer_size = static_cast<int>(std::min<std::int64_t>(settings.bitrate / 4, INT_MAX));

  // The screen's sRGB, turned into full-range BT.601 by our converter.
  context.color_range = AVCOL_RANGE_JPEG;
  context.colorspace = AVCOL_SPC_SMPTE170M;
  context.color_primaries = AVCOL_PRI_BT709;
  context.color_trc = AVCOL_TRC_IEC61966_2_1;
}

/// VA-API reads pictures only from surfaces of its own.
bool attachSurfaces(AVCodecContext& context) {
  const libav::Buffer device = libav::hardwareDevice(AV_HWDEVICE_TYPE_VAAPI);
  if (!device) return false;
  context.pix_fmt = AV_PIX_FMT_VAAPI;
  context.hw_frames_ctx = av_hwframe_ctx_alloc(device.get());
  if (!context.hw_frames_ctx) return false;
  auto& surfaces = *reinterpret_cast<AVHWFramesContext*>(context.hw_frames_ctx->data);
  surfaces.format = AV_PIX_FMT_VAAPI;
  surfaces.sw_format = AV_PIX_FMT_NV12;
  surfaces.width = context.width;
  surfaces.height = context.height;
  return av_hwframe_ctx_init(context.hw_frames_ctx) >= 0;
}

libav::Context openContext(const EncoderCandidate& candidate, const CompressorSettings& settings) {
  const AVCodec* codec = avcodec_find_encoder_by_name(candidate.name);
  if (!codec) return nullptr;
  libav::Context context = libav::makeContext(*codec);
  configure(*context, settings);
  if (candidate.engine == Engine::vaapi && !attachSurfaces(*context)) return nullptr;

  AVDictionary* options = nullptr;
  av_dict_parse_string(&options, candidate.options, "=", " ", 0);
  const int status = avcodec_open2(context.get(), codec, &options);
  av_dict_free(&options);
  return status < 0 ? nullptr : std::move(context);
}

void describe(AVFrame& frame, AVPixelFormat format, PixelSize size) {
  frame.format = format;
  frame.width = size.width;
  frame.height = size.height;
}

void refer(AVFrame& frame, const PixelBufferRef& picture) {
  describe(frame, AV_PIX_FMT_YUV420P, picture->size());
  for (int index = 0; index < 3; ++index) {
    frame.data[index] = const_cast<std::uint8_t*>(picture->plane(index));
    frame.linesize[index] = picture->stride(index);
  }
  frame.buf[0] = libav::lend(picture->plane(0), 0, picture);
}

class LibavCompressor final : public Compressor {
 public:
  explicit LibavCompressor(libav::Context context) : context_(std::move(context)) {}

  std::variant<CompressedFrame, CodecFailure> compress(PixelBufferRef picture, bool forceKeyframe) override {
    if (picture->format() != PixelFormat::yuv420 || picture->size() != size())
      picture = converter_.convert(*picture, size());
    if (const int status = submit(picture, forceKeyframe); status < 0)
      return CodecFailure{CodecFailure::Stage::submission, status};

    const int status = avcodec_receive_packet(context_.get(), packet_.get());
    if (status == AVERROR(EAGAIN)) return CompressedFrame{};
    if (status < 0) return CodecFailure{CodecFailure::Stage::output, status};
    return CompressedFrame{ByteSpan(packet_->data, packet_->size), (packet_->flags & AV_PKT_FLAG_KEY) != 0};
  }

 private:
  PixelSize size() const { return {context_->width, context_->height}; }

  int submit(const PixelBufferRef& picture, bool forceKeyframe) {
    const libav::Frame frame = libav::makeFrame();
    if (!context_->hw_frames_ctx) {
      refer(*frame, picture);
    } else if (const int status = upload(*frame, *picture); status < 0) {
      return status;
    }
    // Frames are numbered, not timed: each gets the same share of bits, however long the screen was still.
    frame->pts = frameCount_++;
    frame->pict_type = forceKeyframe ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    return avcodec_send_frame(context_.get(), frame.get());
  }

  int upload(AVFrame& surface, const PixelBuffer& picture) {
    if (!staging_->buf[0]) {
      describe(*staging_, AV_PIX_FMT_NV12, size());
      if (const int status = av_frame_get_buffer(staging_.get(), 0); status < 0) return status;
    }
    libyuv::I420ToNV12(picture.plane(0), picture.stride(0), picture.plane(1), picture.stride(1),
                       picture.plane(2), picture.stride(2), staging_->data[0], staging_->linesize[0],
                       staging_->data[1], staging_->linesize[1], picture.width(), picture.height());
    const int status = av_hwframe_get_buffer(context_->hw_frames_ctx, &surface, 0);
    return status < 0 ? status : av_hwframe_transfer_data(&surface, staging_.get(), 0);
  }

  libav::Context context_;
  libav::Packet packet_ = libav::makePacket();
  libav::Frame staging_ = libav::makeFrame();
  PictureConverter converter_;
  std::int64_t frameCount_ = 0;
};

std::unique_ptr<Compressor> open(const EncoderCandidate& candidate, const CompressorSettings& settings) {
  libav::Context context = openContext(candidate, settings);
  return context ? std::make_unique<LibavCompressor>(std::move(context)) : nullptr;
}

/// Drivers open encoders that then fail, hold frames back or ignore a request for a keyframe.
bool passesTrial(const EncoderCandidate& candidate) {
  constexpr PixelSize size{320, 192};
  const auto compressor = open(candidate, {.compression = candidate.compression,
                                           .size = size,
                                           .fps = 30,
                                           .bitrate = 1'000'000,
                                           .maxKeyframeInterval = 60});
  if (!compressor) return false;

  const auto picture = std::make_shared<PixelBuffer>(PixelFormat::bgra, size);
  std::memset(picture->plane(0), 0x80, picture->stride(0) * size.height);
  for (const bool keyframe : {true, false, true}) {
    const auto result = compressor->compress(picture, keyframe);
    const auto* frame = std::get_if<CompressedFrame>(&result);
    if (!frame || frame->stream.empty() || frame->keyframe != keyframe) return false;
  }
  return true;
}

bool isProven(const EncoderCandidate& candidate) {
  static std::mutex lock;
  static auto& verdicts = *new std::map<const EncoderCandidate*, bool>;
  const std::lock_guard guard(lock);
  const auto [entry, isNew] = verdicts.try_emplace(&candidate);
  if (isNew) entry->second = passesTrial(candidate);
  return entry->second;
}

}  // namespace

std::unique_ptr<Compressor> Compressor::create(const CompressorSettings& settings) {
  for (const EncoderCandidate& candidate : encoderCandidates()) {
    if (candidate.compression != settings.compression) continue;
    if (candidate.engine == Engine::software && !settings.allowsSoftware) continue;
    if (!isProven(candidate)) continue;
    if (auto compressor = open(candidate, settings)) return compressor;
  }
  return nullptr;
}

}  // namespace qel
