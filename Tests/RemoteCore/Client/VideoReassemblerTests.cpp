#include <gmock/gmock.h>

#include <numeric>

#include "RemoteCore/Client/VideoReassembler.h"
#include "Support/Streams.h"

namespace qel::test {
namespace {

constexpr std::uint64_t token = 0x1122334455667788;
constexpr bool key = true, inter = false;

class VideoReassembly : public testing::Test {
 protected:
  VideoReassembly() {
    reassembler.restart(now);
    now += 1s;
  }

  /// Frames get times that rise in the order in which they are made.
  VideoPacketHeader header(std::uint32_t id, bool keyframe, std::uint16_t chunkCount = 1) {
    return {
        .keyframe = keyframe, .frameID = id, .ptsMicros = ++pts, .chunkCount = chunkCount, .token = token};
  }
  bool delivers(const VideoPacketHeader& header, std::size_t size = 10) {
    return reassembler.receive(datagramOf(header, Bytes(size)), now).has_value();
  }
  bool delivers(std::uint32_t id, bool keyframe) { return delivers(header(id, keyframe)); }
  void begin(std::uint32_t id) { EXPECT_FALSE(delivers(header(id, inter, 2))); }
  bool asks() { return reassembler.takeKeyframeRequest(now); }

  VideoReassembler reassembler{token};
  Instant now;
  std::uint64_t pts = 0;
};

TEST_F(VideoReassembly, JoinsChunksThatArriveBackwardsAndTwice) {
  Bytes data(4000);
  std::iota(data.begin(), data.end(), 0);
  const auto datagrams = datagramsOf(header(1, key), data);
  for (const int index : {2, 2, 1, 2}) EXPECT_FALSE(reassembler.receive(datagrams[index], now));
  const auto frame = reassembler.receive(datagrams[0], now);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->data, data);

  for (const auto& again : datagrams) EXPECT_FALSE(reassembler.receive(again, now));
  EXPECT_EQ(reassembler.pending().count(), 0);
  EXPECT_EQ(reassembler.droppedFrames(), 0);
  EXPECT_FALSE(asks());
}

TEST_F(VideoReassembly, InvalidDatagramsLeaveNoTrace) {
  using Header = VideoPacketHeader;
  for (const auto spoil :
       {+[](Header& h) { h.token ^= 1; }, +[](Header& h) { h.chunkCount = 0; },
        +[](Header& h) { h.chunkCount = 8193; }, +[](Header& h) { h.ptsMicros = 1ull << 63; }}) {
    auto spoiled = header(1, key);
    spoil(spoiled);
    EXPECT_FALSE(delivers(spoiled));
  }
  EXPECT_FALSE(delivers(header(1, key), 1401));
  EXPECT_EQ(reassembler.takeReceivedBytes(), 0);
  EXPECT_EQ(reassembler.pending().count(), 0);
  EXPECT_FALSE(VideoReassembler(0).receive(datagramOf(Header{.keyframe = true, .chunkCount = 1}, {}), now));

  EXPECT_FALSE(delivers(header(1, key, 8192), 1400));
  EXPECT_EQ(reassembler.takeReceivedBytes(), 1430);
  EXPECT_TRUE(delivers(1, key)) << "another chunk count starts the frame afresh";
}

TEST_F(VideoReassembly, AfterAGapOnlyAKeyframeGoesOn) {
  EXPECT_FALSE(delivers(6, inter));
  EXPECT_EQ(reassembler.droppedFrames(), 0);
  ASSERT_TRUE(delivers(7, key));
  for (const auto id : {8, 9, 12}) begin(id);

  EXPECT_FALSE(delivers(10, inter));
  EXPECT_EQ(reassembler.droppedFrames(), 1);
  EXPECT_TRUE(asks());

  EXPECT_TRUE(delivers(11, key));
  EXPECT_EQ(reassembler.droppedFrames(), 4) << "the gap, and frames 8 and 9";
  EXPECT_EQ(reassembler.pending().count(), 1);
}

TEST_F(VideoReassembly, AsksAgainThroughTheThrottleUntilAKeyframeComes) {
  ASSERT_TRUE(delivers(1, key));
  begin(2);
  reassembler.trim(now += 250ms);
  EXPECT_FALSE(asks());
  reassembler.trim(now += 1ms);
  EXPECT_TRUE(asks());
  now += 400ms;
  EXPECT_FALSE(asks());
  now += 1ms;
  EXPECT_TRUE(asks());

  ASSERT_TRUE(delivers(3, key));
  now += 1h;
  EXPECT_FALSE(asks());

  reassembler.restart(now);
  EXPECT_FALSE(asks()) << "the host sends a new decoder's first keyframe unasked";
  now += 401ms;
  EXPECT_TRUE(asks());
}

TEST_F(VideoReassembly, ASkippedFrameBreaksTheRun) {
  ASSERT_TRUE(delivers(1, key));
  ASSERT_TRUE(delivers(2, inter));
  reassembler.noteFrameSkipped();
  EXPECT_FALSE(delivers(3, inter));
  EXPECT_TRUE(asks());
}

TEST_F(VideoReassembly, NumbersWrapRound) {
  ASSERT_TRUE(delivers(0xFFFFFFFF, key));
  EXPECT_TRUE(delivers(0, inter));
  EXPECT_TRUE(delivers(1, inter));
  EXPECT_EQ(reassembler.droppedFrames(), 0);
}

TEST_F(VideoReassembly, RecoversWhereverTheNumberingGoesOn) {
  // A long loss; then a late keyframe of the previous pipeline, far from or near to the new numbers.
  for (const auto& [last, next] :
       {std::pair{1u, 258u}, {1u, 3'000'000'000u}, {5000u, 1u}, {40u, 1u}, {1u, 1u}}) {
    SCOPED_TRACE(testing::Message() << last << " then " << next);
    reassembler.restart(now);
    now += 1s;
    ASSERT_TRUE(delivers(last, key));
    EXPECT_FALSE(delivers(next, inter));
    EXPECT_TRUE(asks());
    EXPECT_TRUE(delivers(next + 1, key));
    EXPECT_TRUE(delivers(next + 2, inter));
    now += 1s;
    EXPECT_FALSE(asks());
  }
}

TEST_F(VideoReassembly, AnOldKeyframeIsNeverTheLastWord) {
  const auto ofPreviousPipeline = header(5000, key);
  const auto first = header(1, key);
  ASSERT_TRUE(delivers(first));
  ASSERT_TRUE(delivers(2, inter));
  EXPECT_FALSE(delivers(first));
  EXPECT_FALSE(asks());

  delivers(ofPreviousPipeline);
  EXPECT_TRUE(asks());
}

TEST_F(VideoReassembly, BoundsWhatIsIncomplete) {
  for (std::uint32_t id = 1; id <= 25; ++id) begin(id);
  EXPECT_EQ(reassembler.pending().count(), 16);
  EXPECT_EQ(reassembler.droppedFrames(), 9);

  for (std::uint32_t id = 30; id < 34; ++id) {
    for (auto huge = header(id, key, 8192); huge.chunkIndex < 8191; ++huge.chunkIndex) delivers(huge, 1400);
  }
  EXPECT_EQ(reassembler.pending().count(), 2);
  EXPECT_LE(reassembler.pending().bytes(), 32u << 20);
}

}  // namespace
}  // namespace qel::test
