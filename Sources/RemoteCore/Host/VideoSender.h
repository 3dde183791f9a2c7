#pragma once

#include <atomic>

#include "RemoteCore/Host/BurstPacer.h"
#include "RemoteCore/Host/VideoTally.h"
#include "RemoteCore/Media/VideoEncoder.h"

namespace qel {

/// Sends one encoder's frames, holding back those that the controller could not decode: all of them until it
/// has answered the format, and inter frames while it waits for a keyframe. Video queue only, but for `stop`.
class VideoSender {
 public:
  struct Link {
    std::uint64_t token = 0;
    std::function<bool(ByteSpan)> sendDatagram;
    std::function<void(const VideoFormat&)> sendFormat;
  };

  VideoSender(Link link, std::shared_ptr<VideoTally> tally)
      : link_(std::move(link)), tally_(std::move(tally)) {}

  void announce(const VideoFormat& format);
  void sendEncodedFrame(EncodedVideoFrame frame, Instant now);

  // After either, inter frames wait for the encoder's next keyframe, which the caller must ask for.
  void handleVideoReady(Instant now);
  void handleKeyframeRequest(Instant now);

  /// A controller that missed the last frames of a screen now still has no way of knowing, however long ago
  /// they were lost. So while the screen stays still, every ping is answered with the last datagram again,
  /// which the controller drops as a duplicate or takes for the sign of a loss.
  void handlePing(Instant now);

  /// For good, even in the middle of a frame. Any thread.
  void stop() { isStopped_ = true; }

 private:
  enum class Gate { built, announced, awaitingKeyframe, streaming };

  void transmit(const EncodedVideoFrame& frame, std::int64_t ptsMicros, Instant now);

  const Link link_;
  const std::shared_ptr<VideoTally> tally_;
  std::atomic<bool> isStopped_ = false;

  Gate gate_ = Gate::built;
  std::optional<EncodedVideoFrame> cachedKeyframe_;
  Instant cachedKeyframeAt_;
  std::uint32_t frameCounter_ = 0;
  BurstPacer pacer_;
  Bytes lastDatagram_;
  Instant lastSentAt_;
};

}  // namespace qel
