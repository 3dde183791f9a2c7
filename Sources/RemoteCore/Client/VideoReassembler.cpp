#include "RemoteCore/Client/VideoReassembler.h"

#include <limits>

namespace qel {
namespace {

constexpr std::uint16_t maxChunksPerFrame = 8192;
constexpr std::int32_t window = 256;

}  // namespace

std::optional<VideoReassembler::Frame> VideoReassembler::receive(ByteSpan datagram, Instant now) {
  const auto packet = VideoPacketHeader::decode(datagram);
  if (!packet) return std::nullopt;
  const auto& [header, chunk] = *packet;
  if (!isValid(header, chunk)) return std::nullopt;
  receivedBytes_ += datagram.size();
  if (!isWorthKeeping(header)) return std::nullopt;

  auto frame = pending_.add(header.frameID, header, chunk, now);
  if (frame && !admit(frame->header)) frame.reset();
  trim(now);
  return frame;
}

void VideoReassembler::trim(Instant now) {
  const auto evicted = pending_.trim(now);
  droppedFrames_ += static_cast<std::int64_t>(evicted);
  if (evicted > 0) wantKeyframe();
}

void VideoReassembler::restart(Instant now) {
  pending_.clear();
  lastDelivered_.reset();
  lastRequestAt_ = now;
  breakRun();
}

void VideoReassembler::noteFrameSkipped() {
  ++droppedFrames_;
  breakRun();
}

bool VideoReassembler::takeKeyframeRequest(Instant now) {
  if (!wantsKeyframe_ || (lastRequestAt_ && now - *lastRequestAt_ <= requestInterval)) return false;
  lastRequestAt_ = now;
  return true;
}

bool VideoReassembler::isValid(const VideoPacketHeader& header, ByteSpan chunk) const {
  return token_ != 0 && header.token == token_ && chunk.size() <= maxChunkSize &&
         header.ptsMicros <= std::numeric_limits<std::int64_t>::max() && header.chunkCount >= 1 &&
         header.chunkCount <= maxChunksPerFrame;
}

bool VideoReassembler::isWorthKeeping(const VideoPacketHeader& header) {
  if (!lastDelivered_) return true;
  const auto distance = sequenceDistance(header.frameID, lastDelivered_->frameID);
  if (distance > 0 && distance <= window) return true;

  const bool isLateOrDuplicate =
      distance <= 0 && distance >= -window && header.ptsMicros <= lastDelivered_->ptsMicros;
  if (isLateOrDuplicate) return false;

  // The numbering has moved on without us: after a long loss, or because what we delivered last was a late
  // frame of the host's previous pipeline. Only a keyframe can pick it up.
  if (!header.keyframe) breakRun();
  return header.keyframe;
}

bool VideoReassembler::admit(const VideoPacketHeader& frame) {
  const bool followsGap = lastDelivered_ && frame.frameID != lastDelivered_->frameID + 1;
  if (followsGap) ++droppedFrames_;
  if (frame.keyframe) {
    haveKeyframe_ = true;
    // A jump back in time may be a straggler, which must not remain the picture of a still screen.
    wantsKeyframe_ = followsGap && frame.ptsMicros < lastDelivered_->ptsMicros;
  } else if (followsGap || !haveKeyframe_) {
    breakRun();
    return false;
  }
  droppedFrames_ += static_cast<std::int64_t>(pending_.removeOlderThan(frame.frameID));
  lastDelivered_ = frame;
  return true;
}

void VideoReassembler::breakRun() {
  haveKeyframe_ = false;
  wantKeyframe();
}

}  // namespace qel
