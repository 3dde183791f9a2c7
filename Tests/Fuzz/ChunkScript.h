#pragma once

#include <functional>

#include "Fuzz/Harness.h"
#include "Platform/Clock.h"
#include "RemoteCore/Wire/Datagrams.h"

// The input of both reassembler fuzzers: runs of datagrams. Their contents follow from their headers, so that
// a short input can send megabytes and every joined payload can be checked.
namespace qel::fuzz {

struct ChunkRun {
  /// Long runs are slow, so only these very flags allow one.
  static constexpr std::uint8_t bulk = 0x80;

  /// The fuzzer's own switches.
  std::uint8_t flags = 0;
  std::uint8_t pauseCentiseconds = 0;
  std::uint32_t id = 0;
  /// A frame's time, or a sound payload's frame count.
  std::uint32_t detail = 0;
  std::uint16_t chunkCount = 1;
  std::uint16_t firstIndex = 0;
  std::uint16_t length = 1;
};

inline Bytes scriptOf(const std::vector<ChunkRun>& runs) {
  ByteWriter script;
  for (const auto& run : runs) {
    script.u8(run.flags).u8(run.pauseCentiseconds).u32(run.id).u32(run.detail);
    script.u16(run.chunkCount).u16(run.firstIndex).u16(run.length);
  }
  return script.take();
}

/// Ends early rather than send more datagrams than it takes to pass the limits on memory.
inline std::vector<ChunkRun> runsOf(ByteSpan script, std::size_t maxDatagrams) {
  std::vector<ChunkRun> runs;
  for (ByteReader reader(script); reader.remaining() >= 16;) {
    ChunkRun run{*reader.u8(),  *reader.u8(),  *reader.u32(), *reader.u32(),
                 *reader.u16(), *reader.u16(), *reader.u16()};
    if (run.flags != ChunkRun::bulk) run.length %= 16;
    if (run.length > maxDatagrams) break;
    maxDatagrams -= run.length;
    runs.push_back(run);
  }
  return runs;
}

/// Full for an odd chunk count, and 8 bytes otherwise.
inline Bytes chunkOf(std::uint32_t id, std::uint16_t chunkCount, std::uint16_t index) {
  Bytes chunk(chunkCount % 2 ? maxChunkSize : 8);
  storeBigEndian(&chunk[0], id);
  storeBigEndian(&chunk[4], chunkCount);
  storeBigEndian(&chunk[6], index);
  return chunk;
}

inline Bytes payloadOf(std::uint32_t id, std::uint16_t chunkCount) {
  ByteWriter payload;
  for (std::uint16_t index = 0; index < chunkCount; ++index) payload.raw(chunkOf(id, chunkCount, index));
  return payload.take();
}

/// The datagrams of a run. Those that are to be `spoiled` carry a wrong token or too much, and wrong
/// contents.
template <class Header>
void sendRun(const ChunkRun& run, Header header, bool spoiled, const std::function<void(ByteSpan)>& receive) {
  header.chunkCount = run.chunkCount;
  const bool isForeign = spoiled && run.id % 2;
  header.token += isForeign;
  for (int offset = 0; offset < run.length; ++offset) {
    header.chunkIndex = static_cast<std::uint16_t>(run.firstIndex + offset);
    const auto chunk =
        spoiled ? Bytes(maxChunkSize + !isForeign) : chunkOf(run.id, run.chunkCount, header.chunkIndex);
    receive(ByteWriter(Header::size + chunk.size()).raw(header.encode()).raw(chunk).data());
  }
}

template <class Reassembler>
void requireBounded(const Reassembler& reassembler) {
  const auto& pending = reassembler.pending();
  require(pending.count() <= Reassembler::limits.maxCount && pending.bytes() <= Reassembler::limits.maxBytes,
          "what is incomplete stays within its limits");
}

}  // namespace qel::fuzz
