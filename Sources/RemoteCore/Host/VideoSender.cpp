#include "RemoteCore/Host/VideoSender.h"

#include <thread>

#include "RemoteCore/Wire/Datagrams.h"
#include "RemoteCore/Wire/PacketHeaders.h"

namespace qel {
namespace {

/// An older keyframe would make the picture jump back noticeably.
constexpr Duration keyframeResendAge = 350ms;
constexpr Duration reminderInterval = 500ms;

}  // namespace

void VideoSender::announce(const VideoFormat& format) {
  if (isStopped_) return;
  link_.sendFormat(format);
  gate_ = Gate::announced;
}

void VideoSender::sendEncodedFrame(EncodedVideoFrame frame, Instant now) {
  if (frame.keyframe && gate_ == Gate::awaitingKeyframe) gate_ = Gate::streaming;
  if (gate_ == Gate::streaming) transmit(frame, frame.ptsMicros, now);
  if (frame.keyframe) {
    cachedKeyframe_ = std::move(frame);
    cachedKeyframeAt_ = now;
  }
}

void VideoSender::handleVideoReady(Instant now) {
  if (gate_ == Gate::built) return;
  gate_ = Gate::awaitingKeyframe;
  if (cachedKeyframe_) transmit(*cachedKeyframe_, cachedKeyframe_->ptsMicros, now);
}

void VideoSender::handleKeyframeRequest(Instant now) {
  if (gate_ < Gate::awaitingKeyframe) return;
  if (gate_ == Gate::streaming) pacer_.noteLoss(now);
  gate_ = Gate::awaitingKeyframe;
  if (cachedKeyframe_ && now - cachedKeyframeAt_ < keyframeResendAge) {
    transmit(*cachedKeyframe_, uptimeMicros(now), now);
  }
}

void VideoSender::handlePing(Instant now) {
  if (isStopped_ || gate_ != Gate::streaming || lastDatagram_.empty()) return;
  if (now - lastSentAt_ < reminderInterval) return;
  lastSentAt_ = now;
  link_.sendDatagram(lastDatagram_);
}

void VideoSender::transmit(const EncodedVideoFrame& frame, std::int64_t ptsMicros, Instant now) {
  if (isStopped_) return;
  if (tally_->simulatesLoss(frame.keyframe)) return tally_->droppedFrames.add(1);

  const VideoPacketHeader header{
      .keyframe = frame.keyframe,
      .frameID = ++frameCounter_,
      .ptsMicros = static_cast<std::uint64_t>(std::max<std::int64_t>(ptsMicros, 0)),
      .token = link_.token};
  const auto datagrams = chunkCountFor(frame.data.size());
  if (datagrams > maxChunkCount) return;

  const auto interval = pacer_.interval(datagrams, now);
  Instant nextBurst;
  std::size_t sent = 0;
  const bool isComplete = cutIntoDatagrams(header, frame.data, [&](ByteSpan datagram) {
    if (sent++ % BurstPacer::burstLength == 0) {
      std::this_thread::sleep_until(nextBurst);
      nextBurst = Clock::now() + interval;
    }
    const bool wasSent = !isStopped_ && link_.sendDatagram(datagram);
    if (!wasSent || sent == datagrams) lastDatagram_.assign(datagram.begin(), datagram.end());
    return wasSent;
  });
  lastSentAt_ = now;

  if (isComplete) {
    tally_->sentBytes.add(frame.data.size() + datagrams * VideoPacketHeader::size);
  } else if (!isStopped_) {
    tally_->droppedFrames.add(1);
  }
}

}  // namespace qel
