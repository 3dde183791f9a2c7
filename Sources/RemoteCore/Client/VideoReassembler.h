#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "RemoteCore/Client/PendingPayloads.h"
#include "RemoteCore/Wire/PacketHeaders.h"

namespace qel {

/// Turns video datagrams into frames that a decoder can take: an unbroken run from a keyframe on. Whenever
/// the run breaks, it wants a keyframe until one has come.
class VideoReassembler {
 public:
  using Pending = PendingPayloads<VideoPacketHeader>;
  using Frame = Pending::Payload;

  static constexpr Pending::Limits limits = {.maxAge = 250ms, .maxCount = 24, .maxBytes = 32 << 20};
  static constexpr Duration requestInterval = 400ms;

  /// A token of 0 matches nothing.
  explicit VideoReassembler(std::uint64_t token) : token_(token) {}

  /// The frame to decode, if this datagram completes one.
  std::optional<Frame> receive(ByteSpan datagram, Instant now);
  /// Gives up frames that will not be completed any more.
  void trim(Instant now);

  /// For a new decoder. The host follows that with a keyframe unasked, so this counts as a request.
  void restart(Instant now);
  /// The frame that `receive` just gave will not be decoded.
  void noteFrameSkipped();
  /// The picture may be damaged, though the stream can go on.
  void wantKeyframe() { wantsKeyframe_ = true; }

  /// True when a keyframe is wanted and the last request is long enough ago. The caller must then ask.
  bool takeKeyframeRequest(Instant now);

  std::uint64_t takeReceivedBytes() { return std::exchange(receivedBytes_, 0); }
  std::int64_t droppedFrames() const { return droppedFrames_; }
  const Pending& pending() const { return pending_; }

 private:
  bool isValid(const VideoPacketHeader& header, ByteSpan chunk) const;
  bool isWorthKeeping(const VideoPacketHeader& header);
  bool admit(const VideoPacketHeader& frame);
  void breakRun();

  const std::uint64_t token_;
  Pending pending_{limits};
  std::optional<VideoPacketHeader> lastDelivered_;
  bool haveKeyframe_ = false;
  bool wantsKeyframe_ = false;
  std::optional<Instant> lastRequestAt_;
  std::uint64_t receivedBytes_ = 0;
  std::int64_t droppedFrames_ = 0;
};

}  // namespace qel
