#include <gmock/gmock.h>

#include "RemoteCore/Host/VideoSender.h"
#include "RemoteCore/Wire/PacketHeaders.h"

namespace qel::test {
namespace {

using namespace testing;

class VideoSending : public Test {
 protected:
  VideoSending() { makeSender(); }

  void makeSender() {
    tally = std::make_shared<VideoTally>();
    const auto record = [this](ByteSpan datagram) {
      if (room-- <= 0) return false;
      const auto [header, chunk] = VideoPacketHeader::decode(datagram).value();
      headers.push_back(header);
      if (header.chunkIndex == 0) sent_ += static_cast<char>(chunk[0]);
      return true;
    };
    sender.emplace(VideoSender::Link{.sendDatagram = record, .sendFormat = [](const auto&) {}}, tally);
  }

  /// Encodes a frame for each letter, a keyframe for a capital, and gives the letters sent since the last
  /// call.
  std::string encode(std::string_view letters, std::size_t size = 1) {
    for (const char letter : letters) sender->sendEncodedFrame({Bytes(size, letter), 5, letter < 'a'}, now);
    return std::exchange(sent_, "");
  }

  void open() {
    sender->announce({});
    sender->handleVideoReady(now);
  }

  Instant now = Clock::now();
  int room = 1000;
  std::vector<VideoPacketHeader> headers;
  std::shared_ptr<VideoTally> tally;
  std::optional<VideoSender> sender;

 private:
  std::string sent_;
};

TEST_F(VideoSending, OnlyWhatTheControllerCanDecodeLeaves) {
  sender->handleVideoReady(now);
  EXPECT_EQ(encode("Ab"), "") << "a ready before the format means nothing";
  sender->announce({});
  sender->handleKeyframeRequest(now);
  EXPECT_EQ(encode("Cd"), "");
  sender->handleVideoReady(now);
  EXPECT_EQ(encode("eFgh"), "CFgh");

  now += 200ms;
  sender->handleKeyframeRequest(now);
  EXPECT_EQ(headers.back().ptsMicros, uptimeMicros(now));
  EXPECT_EQ(encode("iJk"), "FJk");
  now += 500ms;
  sender->handleKeyframeRequest(now);
  EXPECT_EQ(encode("lMn"), "Mn") << "an old keyframe is not sent again";

  sender->announce({});
  EXPECT_EQ(encode("Op"), "");
  sender->stop();
  sender->handleVideoReady(now);
  EXPECT_EQ(encode("Qr"), "");

  for (std::uint32_t id = 0; const auto& header : headers) EXPECT_EQ(header.frameID, ++id);
  EXPECT_EQ(tally->droppedFrames.read(), 0);
}

TEST_F(VideoSending, AFailedDatagramCostsTheRestOfItsFrame) {
  open();
  room = 3;
  encode("Ab", 1401);
  EXPECT_EQ(tally->sentBytes.read(), 1401 + 2 * 30);
  EXPECT_EQ(tally->droppedFrames.read(), 1);

  room = 1;
  encode("c");
  EXPECT_EQ(headers.back().frameID, 3) << "the gap is how the controller learns of the loss";
}

TEST_F(VideoSending, AQuietStreamRepeatsItsLastDatagramOnEveryPing) {
  const auto ping = [&](Duration after) {
    headers.clear();
    sender->handlePing(now += after);
    return headers;
  };
  open();
  EXPECT_THAT(ping(1s), IsEmpty()) << "nothing was sent yet";
  encode("Ab", 1401);
  EXPECT_THAT(ping(100ms), IsEmpty());
  for (int reminder = 0; reminder < 100; ++reminder) {
    ASSERT_THAT(ping(1s), ElementsAre(FieldsAre(false, 2, _, 1, 2, _))) << reminder;
    ASSERT_THAT(ping(0s), IsEmpty()) << "pings that were held up come all at once";
  }
  encode("c", 10);
  EXPECT_THAT(ping(100ms), IsEmpty()) << "while frames flow";
}

TEST_F(VideoSending, TheEnvironmentCanDropEveryNthFrameButNoKeyframe) {
  const std::vector<std::pair<const char*, std::string>> cases{{"3", "AbdeFgh"},
                                                               {"+3", "AbdeFgh"},
                                                               {"1", "AF"},
                                                               {"-3", "AbcdeFghi"},
                                                               {"3x", "AbcdeFghi"},
                                                               {"", "AbcdeFghi"},
                                                               {"99999999999999999999", "AbcdeFghi"}};
  for (const auto& [value, expected] : cases) {
    setenv("QEL_TEST_DROP_FRAMES", value, true);
    makeSender();
    open();
    EXPECT_EQ(encode("AbcdeFghi"), expected) << value;
    EXPECT_EQ(tally->droppedFrames.read(), 9 - expected.size());
  }
  setenv("QEL_TEST_DROP_FRAMES", "", true);
}

TEST(BurstPacer, SlowsDownAfterALossButNeverBeyondTheControllersPatience) {
  BurstPacer pacer;
  const auto start = Clock::now();
  const auto usual = pacer.interval(500, start);
  pacer.noteLoss(start);
  EXPECT_GT(pacer.interval(500, start + 1s), 3 * usual);

  for (int loss = 0; loss < 100; ++loss) pacer.noteLoss(start);
  EXPECT_LT(pacer.interval(8000, start) * (8000 / BurstPacer::burstLength), 200ms);
  EXPECT_EQ(pacer.interval(500, start + 2min), usual);
}

}  // namespace
}  // namespace qel::test
