#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Clock.h"
#include "RemoteCore/Wire/Datagrams.h"

namespace qel {

/// How far `id` lies ahead of `base` in a numbering that wraps round; negative when it lies behind.
constexpr std::int32_t sequenceDistance(std::uint32_t id, std::uint32_t base) {
  return static_cast<std::int32_t>(id - base);
}

/// The video frames or sound payloads of which some datagrams have arrived, oldest first.
template <class Header>
class PendingPayloads {
 public:
  struct Limits {
    Duration maxAge;
    /// Beyond this many, only the newest few are kept.
    std::size_t maxCount;
    std::size_t maxBytes;
  };

  struct Payload {
    /// Of the datagram that arrived first.
    Header header;
    Bytes data;
  };

  explicit PendingPayloads(const Limits& limits) : limits_(limits) {}

  /// The payload numbered `id`, if this chunk completes it.
  std::optional<Payload> add(std::uint32_t id, const Header& header, ByteSpan chunk, Instant now) {
    std::erase_if(entries_, [&](const Entry& entry) {
      return entry.id == id && entry.header.chunkCount != header.chunkCount;
    });
    if (header.chunkIndex >= header.chunkCount) return std::nullopt;

    auto entry = std::ranges::find(entries_, id, &Entry::id);
    if (entry == entries_.end())
      entry = entries_.insert(entry, {id, header, now, ChunkSet(header.chunkCount)});
    entry->chunks.add(header.chunkIndex, chunk);
    if (!entry->chunks.isComplete()) return std::nullopt;

    Payload payload{entry->header, entry->chunks.join()};
    entries_.erase(entry);
    return payload;
  }

  /// Gives up the oldest until the limits hold, and returns how many that were.
  std::size_t trim(Instant now) {
    constexpr std::size_t keptOfTooMany = 16;
    const std::size_t tooMany = count() > limits_.maxCount ? count() - keptOfTooMany : 0;
    std::size_t remainingBytes = bytes();
    std::size_t evicted = 0;
    for (const auto& entry : entries_) {
      if (evicted >= tooMany && remainingBytes <= limits_.maxBytes &&
          now - entry.createdAt <= limits_.maxAge) {
        break;
      }
      remainingBytes -= entry.chunks.bytes();
      ++evicted;
    }
    entries_.erase(entries_.begin(), entries_.begin() + evicted);
    return evicted;
  }

  /// Returns how many there were.
  std::size_t removeOlderThan(std::uint32_t id) {
    return std::erase_if(entries_, [id](const Entry& entry) { return sequenceDistance(id, entry.id) > 0; });
  }

  void clear() { entries_.clear(); }
  std::size_t count() const { return entries_.size(); }

  std::size_t bytes() const {
    std::size_t sum = 0;
    for (const auto& entry : entries_) sum += entry.chunks.bytes();
    return sum;
  }

 private:
  struct Entry {
    std::uint32_t id;
    Header header;
    Instant createdAt;
    ChunkSet chunks;
  };

  const Limits limits_;
  std::vector<Entry> entries_;
};

}  // namespace qel
