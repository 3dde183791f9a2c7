/*
 * Filters sound datagrams, gathers their chunks in `pending_`, and hands out a whole payload only
 * if it is newer than the last one delivered, which `lastDeliveredSeq_` remembers.
 */
#include "RemoteCore/Client/AudioReassembler.h"

namespace qel {
namespace {

constexpr std::uint16_t maxChunksPerPayload = 256;
constexpr std::uint32_t maxFramesPerPayload = 48'000;
constexpr std::size_t bytesPerFrame = 2 * sizeof(float);

}  // namespace

std::optional<AudioReassembler::Payload> AudioReassembler::receive(ByteSpan datagram, Instant now) {
  const auto packet = AudioPacketHeader::decode(datagram);
  if (!packet || !accepts(packet->first, packet->second)) return std::nullopt;

  auto payload = pending_.add(packet->first.seq, packet->first, packet->second, now);
  pending_.trim(now);
  // At 8 bytes a frame, 480 frames must come to exactly 3840 bytes. A mismatch is dropped without
  // moving `lastDeliveredSeq_`.
  if (!payload || payload->data.size() != payload->header.frames * bytesPerFrame) return std::nullopt;
  lastDeliveredSeq_ = payload->header.seq;
  return payload;
}

void AudioReassembler::setEnabled(bool isEnabled) {
  isEnabled_ = isEnabled;
  if (!isEnabled) pending_.clear();
}

// Before the first delivery there is no sequence number to compare with. After it, late chunks and
// repeats of a delivered payload are refused here, before they reach `pending_`.
bool AudioReassembler::accepts(const AudioPacketHeader& header, ByteSpan chunk) const {
  return isEnabled_ && token_ != 0 && header.token == token_ && chunk.size() <= maxChunkSize &&
         header.chunkCount >= 1 && header.chunkCount <= maxChunksPerPayload && header.frames >= 1 &&
         header.frames <= maxFramesPerPayload &&
         (!lastDeliveredSeq_ || sequenceDistance(header.seq, *lastDeliveredSeq_) > 0);
}

}  // namespace qel
