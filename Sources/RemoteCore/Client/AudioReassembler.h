#pragma once

#include <cstdint>
#include <optional>

#include "RemoteCore/Client/PendingPayloads.h"
#include "RemoteCore/Wire/PacketHeaders.h"

namespace qel {

/// Turns sound datagrams into whole payloads, each newer than the one before. What is lost leaves a gap.
class AudioReassembler {
 public:
  using Pending = PendingPayloads<AudioPacketHeader>;
  using Payload = Pending::Payload;

  static constexpr Pending::Limits limits = {.maxAge = 500ms, .maxCount = 32, .maxBytes = 4 << 20};

  /// A token of 0 matches nothing.
  explicit AudioReassembler(std::uint64_t token) : token_(token) {}

  /// The payload to play, if this datagram completes one. It holds exactly the frames that it announces.
  std::optional<Payload> receive(ByteSpan datagram, Instant now);

  /// While the host's sound is off, every datagram is ignored.
  void setEnabled(bool isEnabled);

  const Pending& pending() const { return pending_; }

 private:
  bool accepts(const AudioPacketHeader& header, ByteSpan chunk) const;

  const std::uint64_t token_;
  bool isEnabled_ = true;
  Pending pending_{limits};
  std::optional<std::uint32_t> lastDeliveredSeq_;
};

}  // namespace qel
