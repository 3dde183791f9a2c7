#include <algorithm>
#include <atomic>
#include <vector>

#include "Platform/Compression.h"
#include "Platform/Linux/Video/DecodedPicture.h"
#include "Platform/Linux/Video/Libav.h"

namespace qel {
namespace {

static_assert(Decompressor::padding >= AV_INPUT_BUFFER_PADDING_SIZE);

using Result = std::variant<PixelBufferRef, CodecFailure>;

struct HardwareCandidate {
  AVHWDeviceType type;
  Compression compression;
  /// It has once made no picture of a frame that another decoder could show.
  std::atomic<bool> hasFailed = false;
};

/// Best first.
HardwareCandidate hardwareCandidates[] = {{AV_HWDEVICE_TYPE_CUDA, Compression::hevc},
                                          {AV_HWDEVICE_TYPE_VAAPI, Compression::hevc},
                                          {AV_HWDEVICE_TYPE_CUDA, Compression::h264},
                                          {AV_HWDEVICE_TYPE_VAAPI, Compression::h264}};

/// One opened decoder: on a graphics device, or in software without one.
class Session {
 public:
  Session(const AVCodec& codec, ByteSpan parameterSets, libav::Buffer device)
      : context_(libav::makeContext(codec)) {
    context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // The HEVC decoder's row threads can wait for ever on a row that a damaged slice left unfinished, and
    // that would freeze the picture for good. One thread decodes 1080p in about 6 ms, which is fast enough.
    if (codec.id == AV_CODEC_ID_HEVC) context_->thread_count = 1;
    // Report damage instead of painting over it: the sender can be asked for a keyframe.
    context_->err_recognition = AV_EF_EXPLODE;
    // The library gives a broken parameter set a second reading, which may find a size that nobody checked.
    context_->max_pixels = Decompressor::maxSide * Decompressor::maxSide;
    context_->hw_device_ctx = device.release();
    context_->extradata =
        static_cast<std::uint8_t*>(av_mallocz(parameterSets.size() + Decompressor::padding));
    if (!context_->extradata) throw std::bad_alloc();
    std::ranges::copy(parameterSets, context_->extradata);
    context_->extradata_size = static_cast<int>(parameterSets.size());
  }

  int open() {
    const int status = avcodec_open2(context_.get(), nullptr, nullptr);
    if (status >= 0) watchSlices();
    return status;
  }

  Result decode(const AVPacket& packet) {
    sliceStatus_ = 0;
    if (const int status = avcodec_send_packet(context_.get(), &packet); status < 0)
      return CodecFailure{CodecFailure::Stage::submission, status};

    // Should a frame yield several pictures, the newest wins.
    Result result = PixelBufferRef();
    for (;;) {
      libav::Frame frame = libav::makeFrame();
      const int status = avcodec_receive_frame(context_.get(), frame.get());
      if (status == AVERROR(EAGAIN)) return result;
      if (status < 0) return CodecFailure{CodecFailure::Stage::output, status};
      result = checkedPicture(std::move(frame));
    }
  }

 private:
  using Job = int (*)(AVCodecContext*, void*);

  /// With several threads the H.264 decoder ignores what became of its slices, so we look at that ourselves.
  void watchSlices() {
    context_->opaque = this;
    runJobs_ = context_->execute;
    context_->execute = [](AVCodecContext* context, Job job, void* jobs, int* statuses, int count, int size) {
      Session& session = *static_cast<Session*>(context->opaque);
      std::vector<int> ours(count);
      if (!statuses) statuses = ours.data();
      const int status = session.runJobs_(context, job, jobs, statuses, count, size);
      for (const int sliceStatus : std::span(statuses, count))
        session.sliceStatus_ = std::min(session.sliceStatus_, sliceStatus);
      return status;
    };
  }

  Result checkedPicture(libav::Frame frame) {
    const auto failure = [](int status) { return CodecFailure{CodecFailure::Stage::output, status}; };
    if (sliceStatus_ < 0) return failure(sliceStatus_);
    if (frame->decode_error_flags || frame->flags & AV_FRAME_FLAG_CORRUPT)
      return failure(AVERROR_INVALIDDATA);
    if (PixelBufferRef picture = pictureOf(std::move(frame), pool_)) return picture;
    return failure(AVERROR(ENOTSUP));
  }

  libav::Context context_;
  decltype(AVCodecContext::execute) runJobs_ = nullptr;
  int sliceStatus_ = 0;
  PixelBufferPool pool_;
};

struct Contender {
  std::unique_ptr<Session> session;
  /// Null for software, which comes last.
  HardwareCandidate* hardware;
};

/// A stream's first frame is the trial: the first session that makes a picture of it stays, and the hardware
/// that failed before it is not tried again. A stream that merely exceeds a card is no failure, since the
/// library then carries on in software.
class LibavDecompressor final : public Decompressor {
 public:
  explicit LibavDecompressor(std::vector<Contender> contenders) : contenders_(std::move(contenders)) {}

  Result decompress(Bytes stream) override {
    const libav::Packet packet = packetOf(std::move(stream));
    Result result;
    for (std::size_t index = 0; index < contenders_.size(); ++index) {
      result = contenders_[index].session->decode(*packet);
      if (const auto* picture = std::get_if<PixelBufferRef>(&result); picture && *picture) {
        settleOn(index);
        break;
      }
    }
    return result;
  }

 private:
  void settleOn(std::size_t winner) {
    for (const Contender& loser : std::span(contenders_).first(winner)) loser.hardware->hasFailed = true;
    std::swap(contenders_.front(), contenders_[winner]);
    contenders_.resize(1);
  }

  static libav::Packet packetOf(Bytes stream) {
    libav::Packet packet = libav::makePacket();
    packet->size = static_cast<int>(stream.size());
    stream.resize(stream.size() + padding);
    const auto bytes = std::make_shared<Bytes>(std::move(stream));
    packet->data = bytes->data();
    packet->buf = libav::lend(bytes->data(), bytes->size(), bytes);
    return packet;
  }

  std::vector<Contender> contenders_;
};

}  // namespace

std::variant<std::unique_ptr<Decompressor>, CodecFailure> Decompressor::create(Compression compression,
                                                                               ByteSpan parameterSets) {
  const AVCodec* codec =
      avcodec_find_decoder(compression == Compression::hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
  if (!codec) return CodecFailure{CodecFailure::Stage::submission, AVERROR_DECODER_NOT_FOUND};

  std::vector<Contender> contenders;
  const auto add = [&](HardwareCandidate* hardware, libav::Buffer device) {
    auto session = std::make_unique<Session>(*codec, parameterSets, std::move(device));
    const int status = session->open();
    if (status >= 0) contenders.push_back({std::move(session), hardware});
    return status;
  };
  for (HardwareCandidate& hardware : hardwareCandidates) {
    if (hardware.compression != compression || hardware.hasFailed) continue;
    if (libav::Buffer device = libav::hardwareDevice(hardware.type)) add(&hardware, std::move(device));
  }
  if (const int status = add(nullptr, nullptr); status < 0)
    return CodecFailure{CodecFailure::Stage::submission, status};
  return std::make_unique<LibavDecompressor>(std::move(contenders));
}

}  // namespace qel
