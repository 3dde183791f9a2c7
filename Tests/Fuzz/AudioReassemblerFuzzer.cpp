// Payloads come out whole, of the size they announce and each newer than the last, and memory stays bounded.

#include "Fuzz/ChunkScript.h"
#include "RemoteCore/Client/AudioReassembler.h"

namespace qel::fuzz {
namespace {

constexpr std::uint64_t token = 0x1122334455667788;
enum Flag : std::uint8_t { spoiled = 1, switchedOff = 2 };

}  // namespace

std::vector<Bytes> seeds() {
  std::vector<ChunkRun> crowd, bulk;
  // Each run sends chunk 0 of 2 and no more, so 34 payloads stay incomplete and press on the limit
  // of count.
  for (std::uint32_t seq = 1; seq <= 34; ++seq) crowd.push_back({.id = seq, .detail = 2, .chunkCount = 2});
  // Here 254 of 255 full chunks arrive, so no payload completes and the bytes pile up. The 44,625
  // frames of 8 bytes make 357,000 bytes, or 255 chunks of 1,400. The 3,302 datagrams stay below
  // the 4,000 that run() allows.
  for (std::uint32_t seq = 1; seq <= 13; ++seq) bulk.push_back({ChunkRun::bulk, 0, seq, 44'625, 255, 0, 254});
  return {
      scriptOf({{0, 0, 0xFFFFFFFF, 175}, {0, 1, 1, 525, 3, 1, 2}, {0, 1, 1, 525, 3}, {0, 60, 2, 2, 2, 0, 2}}),
      scriptOf(crowd), scriptOf(bulk)};
}

void run(ByteSpan input) {
  AudioReassembler reassembler(token);
  Instant now;
  std::optional<std::uint32_t> played;
  for (const auto& run : runsOf(input, 4000)) {
    now += run.pauseCentiseconds * 10ms;
    reassembler.setEnabled(!(run.flags & switchedOff));
    const AudioPacketHeader sent{.seq = run.id, .frames = run.detail, .token = token};
    sendRun(run, sent, run.flags & spoiled, [&](ByteSpan datagram) {
      const auto payload = reassembler.receive(datagram, now);
      requireBounded(reassembler);
      if (!payload) return;
      const auto& [header, data] = *payload;
      require(!(run.flags & switchedOff), "nothing plays while sound is off");
      require(data == payloadOf(header.seq, header.chunkCount), "a payload is its own chunks in order");
      require(data.size() == header.frames * 8ull, "it holds the frames that the player will read");
      // Unsigned subtraction carries the order over the wrap: 1 after 0xFFFFFFFF gives 1 and
      // passes, while a repeat gives 0xFFFFFFFF and fails.
      require(!played || header.seq - *played - 1 < 0x7FFFFFFF, "it is newer than the last");
      played = header.seq;
    });
  }
}

}  // namespace qel::fuzz
