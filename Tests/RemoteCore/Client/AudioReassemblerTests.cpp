#include <gmock/gmock.h>

#include "RemoteCore/Client/AudioReassembler.h"
#include "Support/Streams.h"

namespace qel::test {
namespace {

constexpr std::uint64_t token = 77;

class AudioReassembly : public testing::Test {
 protected:
  /// Sends the chunks last first.
  bool plays(std::uint32_t seq, std::uint32_t frames = 480, std::size_t size = 3840,
             std::uint64_t from = token) {
    const auto datagrams =
        datagramsOf(AudioPacketHeader{.seq = seq, .frames = frames, .token = from}, Bytes(size));
    return std::any_of(datagrams.rbegin(), datagrams.rend(),
                       [&](const Bytes& datagram) { return reassembler.receive(datagram, now).has_value(); });
  }
  void begin(std::uint32_t seq) {
    reassembler.receive(datagramOf(AudioPacketHeader{seq, 480, 0, 3, token}, Bytes(1400)), now);
  }

  AudioReassembler reassembler{token};
  Instant now;
};

TEST_F(AudioReassembly, PlaysOnlyWhatIsNewer) {
  EXPECT_TRUE(plays(0xFFFFFFFF));
  EXPECT_FALSE(plays(0xFFFFFFFF));
  EXPECT_TRUE(plays(5));
  EXPECT_FALSE(plays(4));
  EXPECT_FALSE(plays(5 + (1u << 31)));
  EXPECT_TRUE(plays(6));
}

TEST_F(AudioReassembly, WhatIsWrongDoesNotAdvanceTheSequence) {
  EXPECT_FALSE(plays(9, 1000, 7999));
  EXPECT_FALSE(plays(9, 1000, 8001));
  EXPECT_FALSE(plays(9, 0, 0));
  EXPECT_FALSE(plays(9, 44'801, 44'801 * 8)) << "257 chunks";
  EXPECT_FALSE(plays(9, 480, 3840, token + 1));
  EXPECT_FALSE(reassembler.receive(datagramOf(AudioPacketHeader{9, 176, 0, 1, token}, Bytes(1408)), now));
  EXPECT_TRUE(plays(1, 44'800, 44'800 * 8));
}

TEST_F(AudioReassembly, IgnoresEverythingWhileSwitchedOff) {
  begin(1);
  reassembler.setEnabled(false);
  EXPECT_FALSE(plays(2));
  EXPECT_EQ(reassembler.pending().count(), 0);
  reassembler.setEnabled(true);
  EXPECT_TRUE(plays(2));
}

TEST_F(AudioReassembly, BoundsWhatIsIncomplete) {
  for (std::uint32_t seq = 1; seq <= 33; ++seq) begin(seq);
  EXPECT_EQ(reassembler.pending().count(), 16);
  now += 501ms;
  begin(34);
  EXPECT_EQ(reassembler.pending().count(), 1);
}

}  // namespace
}  // namespace qel::test
