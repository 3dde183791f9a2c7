#include <thread>

#include "ClientFixture.h"
#include "RemoteCore/Wire/PacketHeaders.h"
#include "Support/Canvas.h"
#include "Support/Streams.h"

namespace qel::test {
namespace {

using enum MessageType;

class ClientStreams : public ClientFixture {
 protected:
  static constexpr std::uint8_t dark = 40, middle = 120, light = 220;

  void SetUp() override { logIn(); }

  void announce(const VideoFormat& format) {
    control->send(videoFormat, format.encodePayload());
    ASSERT_TRUE(control->take(videoReady));
  }

  template <class Header>
  void send(std::uint16_t port, const Header& header, ByteSpan payload) {
    for (const auto& datagram : datagramsOf(header, payload)) {
      socket->send(datagram, *UDPChannel::address("127.0.0.1", port));
    }
  }
  /// The frame's time is its number.
  void sendFrame(std::uint32_t id, const EncodedVideoFrame& frame, std::uint64_t token = videoToken) {
    send(hello.videoPort, VideoPacketHeader{frame.keyframe, id, id, 0, 0, token}, frame.data);
  }
  void sendSound(std::uint32_t seq, std::uint64_t token = audioToken) {
    send(hello.audioPort, AudioPacketHeader{seq, 100, 0, 0, token}, Bytes(800));
  }

  [[nodiscard]] bool shows(std::uint8_t grey) {
    return waitUntil([&] { return seen->picture && isNear(seen->picture->colorAt(9, 9), grey * 0x010101u); });
  }
  double total(double ClientStats::*field) const {
    double sum = 0;
    for (const auto& stats : seen->stats) sum += stats.*field;
    return sum;
  }
  /// Until statistics have been reported that were taken after this call began.
  void awaitStats() {
    settle();
    const auto reports = seen->stats.size();
    ASSERT_TRUE(waitUntil([&] { return seen->stats.size() > reports; }));
  }

  const std::shared_ptr<UDPChannel> socket = std::make_shared<UDPChannel>(0, 1 << 16);
  const Clip clip = encodeClip(VideoCodec::h264, {128, 96}, {dark, middle, light});
};

TEST_F(ClientStreams, ShowsEachAnnouncedFormatAndNoStrangersFrames) {
  announce(clip.format);
  sendFrame(1, clip.frames[0]);
  sendFrame(2, clip.frames[0], videoToken + 1);
  sendFrame(2, clip.frames[1]);
  EXPECT_TRUE(shows(middle));

  const auto other = encodeClip(VideoCodec::hevc, {160, 120}, {light});
  announce(other.format);
  sendFrame(1, other.frames[0]);
  EXPECT_TRUE(shows(light));
  EXPECT_THAT(seen->formats, testing::ElementsAre(clip.format, other.format));
  EXPECT_EQ(seen->logged("视频格式：160×120 HEVC"), 1);

  awaitStats();
  EXPECT_EQ(total(&ClientStats::decodeFPS), 3);
  EXPECT_GT(total(&ClientStats::receivedMbps), 0);
  EXPECT_EQ(seen->stats.back().codec, "HEVC");
  EXPECT_EQ(seen->stats.back().width, 160);
}

TEST_F(ClientStreams, KeepsAskingForAKeyframeThoughNothingMoreArrives) {
  announce(clip.format);
  sendFrame(1, clip.frames[0]);
  sendFrame(3, clip.frames[2]);
  for (int request = 0; request < 3; ++request) ASSERT_TRUE(control->take(requestIDR));
  EXPECT_THAT(seen->pictureTimes, testing::Not(testing::Contains(3)));

  sendFrame(1000, clip.frames[0]);
  sendFrame(1001, clip.frames[1]);
  EXPECT_TRUE(shows(middle));
  awaitStats();
  EXPECT_EQ(seen->stats.back().droppedFrames, 2);
  const auto requests = control->count(requestIDR);
  runFor(1s);
  EXPECT_EQ(control->count(requestIDR), requests);
}

TEST_F(ClientStreams, ABadFormatOrFrameCostsOnlyAKeyframe) {
  announce(clip.format);
  sendFrame(1, clip.frames[0]);
  control->send(videoFormat, VideoFormat{VideoCodec::h264, 64, 64, {{1, 2, 3}}}.encodePayload());
  EXPECT_TRUE(control->take(requestIDR));
  sendFrame(2, clip.frames[1]);
  EXPECT_TRUE(shows(middle)) << "the old decoder stays";
  EXPECT_EQ(control->count(videoReady), 0);
  EXPECT_EQ(seen->logged("无法创建解码器：视频参数解析失败"), 1);

  sendFrame(3, {.data = Bytes(50, 0xEE)});
  EXPECT_TRUE(control->take(requestIDR));
  EXPECT_TRUE(waitUntil([&] { return seen->logged("解码器：") == 1; }));
}

TEST_F(ClientStreams, ABusyMainThreadGetsOnlyTheNewestPicture) {
  announce(clip.format);
  const auto sendWhileBusy = [&](std::uint32_t first) {
    for (std::uint32_t id = first; id < first + 5; ++id) sendFrame(id, clip.frames[0]);
    std::this_thread::sleep_for(1s);
  };
  sendWhileBusy(1);
  ASSERT_TRUE(waitUntil([&] { return seen->picture && seen->pictureTimes.back() == 5; }));
  EXPECT_LT(seen->pictureTimes.size(), 5);

  seen->pictureTimes.clear();
  sendWhileBusy(6);
  ASSERT_TRUE(client->disconnectAndWait(30s));
  runFor(100ms);
  EXPECT_THAT(seen->pictureTimes, testing::IsEmpty()) << "none outlives its session";
}

TEST_F(ClientStreams, APictureOfAReplacedDecoderIsStillShown) {
  announce(clip.format);
  // The main thread sleeps while the picture is decoded and the decoder replaced, so the picture is still on
  // its way when the new format arrives.
  sendFrame(1, clip.frames[0]);
  std::this_thread::sleep_for(1s);
  control->send(videoFormat, encodeClip(VideoCodec::hevc, {160, 120}, {light}).format.encodePayload());
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(control->take(videoReady));
  EXPECT_TRUE(shows(dark));
  EXPECT_THAT(seen->pictureTimes, testing::ElementsAre(1));
}

TEST_F(ClientStreams, PlaysSoundWhileTheHostHasItOn) {
  control->send(audioConfig, AudioConfigPayload::encode(false));
  settle();
  EXPECT_FALSE(client->hostAudioEnabled());
  EXPECT_EQ(seen->hostInfos.back(), std::tuple("studio", false, true));
  sendSound(1);
  runFor(500ms);

  control->send(audioConfig, AudioConfigPayload::encode(true));
  settle();
  sendSound(50, audioToken + 1);
  for (std::uint32_t seq = 2; seq <= 21; ++seq) sendSound(seq);
  EXPECT_TRUE(waitUntil([&] { return total(&ClientStats::audioPacketsPerSecond) >= 20; }));
  EXPECT_TRUE(waitUntil([&] { return total(&ClientStats::audioPlayedFramesPerSecond) > 0; }));
  awaitStats();
  EXPECT_EQ(total(&ClientStats::audioPacketsPerSecond), 20);
}

}  // namespace
}  // namespace qel::test
