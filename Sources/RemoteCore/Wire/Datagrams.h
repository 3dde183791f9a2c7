#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "Platform/Bytes.h"

// Cutting a video frame or a sound payload into datagrams, and joining it again.
namespace qel {

constexpr std::size_t maxChunkSize = 1400;
constexpr std::size_t maxChunkCount = std::numeric_limits<std::uint16_t>::max();

/// Even an empty payload takes one datagram.
constexpr std::size_t chunkCountFor(std::size_t payloadSize) {
  return std::max<std::size_t>(1, (payloadSize + maxChunkSize - 1) / maxChunkSize);
}

/// Hands each datagram to `bool send(ByteSpan)`, with the header's chunk index and count filled in. False as
/// soon as a send fails, or at once when the payload needs more chunks than a header can count.
template <class Header, class Send>
bool cutIntoDatagrams(Header header, ByteSpan payload, Send&& send) {
  if (chunkCountFor(payload.size()) > maxChunkCount) return false;
  header.chunkCount = static_cast<std::uint16_t>(chunkCountFor(payload.size()));
  std::array<std::uint8_t, Header::size + maxChunkSize> datagram;
  for (header.chunkIndex = 0; header.chunkIndex < header.chunkCount; ++header.chunkIndex) {
    const auto chunk = payload.first(std::min(payload.size(), maxChunkSize));
    payload = payload.subspan(chunk.size());
    header.write(std::span(datagram).template first<Header::size>());
    std::ranges::copy(chunk, datagram.begin() + Header::size);
    if (!send(ByteSpan(datagram.data(), Header::size + chunk.size()))) return false;
  }
  return true;
}

/// The chunks of one payload, arriving in any order. It grows with what arrives, not with what is announced.
class ChunkSet {
 public:
  explicit ChunkSet(std::size_t chunkCount) : chunkCount_(chunkCount) {}

  /// False when the index lies outside the set. A duplicate changes nothing.
  bool add(std::size_t index, ByteSpan chunk);

  std::size_t chunkCount() const { return chunkCount_; }
  std::size_t bytes() const { return bytes_; }
  bool isComplete() const { return chunks_.size() == chunkCount_; }
  Bytes join() const;

 private:
  std::size_t chunkCount_;
  std::size_t bytes_ = 0;
  std::map<std::size_t, Bytes> chunks_;
};

}  // namespace qel
