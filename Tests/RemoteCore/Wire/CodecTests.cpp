#include <gmock/gmock.h>

#include "RemoteCore/Wire/ByteIO.h"
#include "RemoteCore/Wire/ClipboardContent.h"
#include "RemoteCore/Wire/Datagrams.h"
#include "RemoteCore/Wire/Message.h"
#include "RemoteCore/Wire/PacketHeaders.h"
#include "RemoteCore/Wire/Payloads.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"
#include "RemoteCore/Wire/VideoFormat.h"
#include "Support/Hex.h"

namespace qel::test {
namespace {

using testing::ElementsAre;

const DisplayInfo leftDisplay{7, "L", 1920, 1080, 1920, 1080, true};
const std::string leftDisplayBytes =
    "00000007 00000001 4C 00000780 00000438 409E000000000000 4090E00000000000 01";

/// Bytes decode to something, and no shorter part of them does.
template <class Decode>
void expectNeedsEveryByte(const Bytes& bytes, Decode decode) {
  EXPECT_TRUE(decode(bytes));
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(decode(toBytes(ByteSpan(bytes).first(size)))) << size << " of " << bytes.size() << " bytes";
  }
}

TEST(ByteWriter, WritesBigEndianAndCutsBlobs) {
  EXPECT_EQ(ByteWriter().u16(0x1234).u64(1).f64(1.0).boolean(true).take(),
            hex("1234 0000000000000001 3FF0000000000000 01"));
  EXPECT_EQ(ByteWriter().string("").string("é").take(), hex("00000000 00000002 C3A9"));
  EXPECT_EQ(ByteWriter().blob(hex("010203"), 2).blob(hex("010203"), 3).take(),
            hex("00000002 0102 00000003 010203"));
}

TEST(ByteReader, AFailedReadIsRecordedOnceAndBlocksNothing) {
  const auto bytes = hex("010202");
  ByteReader reader(bytes);
  EXPECT_FALSE(reader.u32());
  EXPECT_EQ(reader.u16(), 0x0102);
  EXPECT_EQ(reader.boolean(), true);
  EXPECT_FALSE(reader.u8());
  EXPECT_EQ(reader.error()->errorDescription, "协议数据损坏 (u32)");
}

TEST(ByteReader, StringsAreBoundedAndRepaired) {
  EXPECT_EQ(ByteReader(hex("00000003 61FF62")).string(3), "a\uFFFDb");
  EXPECT_FALSE(ByteReader(hex("00000003 616263")).string(2));
  EXPECT_FALSE(ByteReader(hex("FFFFFFFF 61")).blob(SIZE_MAX));

  const auto cutShort = hex("00000005 616263");
  ByteReader reader(cutShort);
  EXPECT_FALSE(reader.string(16));
  EXPECT_EQ(reader.error(), ProtocolError::malformed("string"));
  EXPECT_EQ(reader.remaining(), 3u);
}

struct MessageChannelTest : testing::Test {
  MessageChannelTest() {
    channel.onMessage = [this](Message message) { messages.push_back(std::move(message)); };
    channel.onProtocolError = [this](const ProtocolError& error) {
      errors.push_back(error.errorDescription);
    };
  }
  MessageChannel channel;
  std::vector<Message> messages;
  std::vector<std::string> errors;
};

TEST_F(MessageChannelTest, DeliversTheSameMessagesHoweverTheStreamIsCut) {
  const Message ping{MessageType::ping, hex("0102030405060708")}, request{MessageType::requestIDR, {}};
  EXPECT_EQ(MessageChannel::frame(ping.type, ping.payload), hex("00000008 05 0102030405060708"));
  EXPECT_EQ(MessageChannel::frame(request.type), hex("00000000 12"));

  const auto stream = hex("00000008 05 0102030405060708  00000001 07 FF  00000000 12");
  for (std::size_t step = 1; step <= stream.size(); ++step) {
    messages.clear();
    for (std::size_t at = 0; at < stream.size(); at += step) {
      channel.append(ByteSpan(stream).subspan(at, std::min(step, stream.size() - at)));
    }
    EXPECT_THAT(messages, ElementsAre(ping, request)) << step;
  }
}

TEST_F(MessageChannelTest, DeliversOnlyKnownTypes) {
  for (int code = 0; code < 256; ++code) channel.append(ByteWriter().u32(0).u8(code).data());
  Bytes codes;
  for (const auto& message : messages) codes.push_back(static_cast<std::uint8_t>(message.type));
  EXPECT_EQ(codes, hex("010203040506 101112 20212223242526 303132 4041 505152"));
}

TEST_F(MessageChannelTest, RefusesAnOversizedFrameOnItsHeaderAlone) {
  channel.append(hex("01000001 05"));
  EXPECT_THAT(errors, ElementsAre("数据帧过大 (16777217 字节)"));

  channel.append(MessageChannel::frame(MessageType::clipboard, Bytes(MessageChannel::maxFrameLength)));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(RemoteInputEvent, Layout) {
  using Event = RemoteInputEvent;
  const std::pair<Event, const char*> cases[] = {
      {Event::mouseMove(0.5, 0.25), "00 3FE0000000000000 3FD0000000000000"},
      {Event::mouseMoveRelative(1, -2), "01 3FF0000000000000 C000000000000000"},
      {Event::mouseButton(1, false, 2), "02 01 00 02"},
      {Event::scroll(0, 10), "03 0000000000000000 4024000000000000"},
      {Event::key(36, true, ModifierFlag::shift | ModifierFlag::command), "04 0024 01 09"},
      {Event::flags(0x0A), "05 0A"},
  };
  for (const auto& [event, bytes] : cases) {
    EXPECT_EQ(event.encode(), hex(bytes));
    EXPECT_EQ(Event::decode(hex(std::string(bytes) + "FF")), event);
    expectNeedsEveryByte(hex(bytes), Event::decode);
  }
  EXPECT_EQ(Event::decode(hex("02 01 05 02")), Event::mouseButton(1, true, 2));
  EXPECT_FALSE(Event::decode(hex("06 00")));
}

TEST(DisplayList, KeepsTheEntriesBeforeADamagedOne) {
  EXPECT_EQ(DisplayInfo::encodeList(std::vector{leftDisplay}), hex("01" + leftDisplayBytes));
  EXPECT_THAT(DisplayInfo::decodeList(hex("03" + leftDisplayBytes + "00000008 00")),
              ElementsAre(leftDisplay));
  EXPECT_THAT(DisplayInfo::decodeList(hex("00" + leftDisplayBytes)), ElementsAre());
  EXPECT_EQ(DisplayInfo::decodeList(DisplayInfo::encodeList(std::vector(300, leftDisplay))).size(), 255u);
}

TEST(VideoFormat, LayoutAndLimits) {
  VideoFormat format{VideoCodec::hevc, 1920, 1080, {hex("40"), hex("4201")}};
  const auto bytes = hex("02 00000780 00000438 02 00000001 40 00000002 4201");
  EXPECT_EQ(format.encodePayload(), bytes);
  EXPECT_EQ(VideoFormat::decodePayload(bytes), format);
  expectNeedsEveryByte(bytes, VideoFormat::decodePayload);

  EXPECT_FALSE(VideoFormat::decodePayload(hex("03 00000780 00000438 01 00000001 40")));
  EXPECT_FALSE(
      VideoFormat::decodePayload(ByteWriter().u8(1).u32(2).u32(2).u8(1).blob(Bytes(4097), 4097).data()));
  for (const std::size_t count : {0, 7, 8}) {
    format.parameterSets.assign(count, Bytes(4097));
    EXPECT_EQ(VideoFormat::decodePayload(format.encodePayload()).has_value(), count == 7);
  }
}

TEST(ClipboardPayload, TheSenderCountsCharactersAndTheReceiverBytes) {
  using namespace ClipboardPayload;
  const auto roundTrip = [](const ClipboardContent& content) { return decode(encode(content)); };
  EXPECT_EQ(encode(ClipboardContent::text("é")), hex("00 00000002 C3A9"));
  EXPECT_EQ(encode(ClipboardContent::png(hex("89"))), hex("01 00000001 89"));
  expectNeedsEveryByte(hex("00 00000002 C3A9"), decode);
  EXPECT_FALSE(decode(hex("02 00000000")));

  EXPECT_TRUE(roundTrip(ClipboardContent::text(std::string(maxTextLength + 1, 'a'))) ==
              ClipboardContent::text(std::string(maxTextLength, 'a')));
  EXPECT_FALSE(roundTrip(ClipboardContent::text(std::string(maxTextLength - 1, 'a') + "远")));
  EXPECT_TRUE(roundTrip(ClipboardContent::png(Bytes(maxImageBytes + 1))) ==
              ClipboardContent::png(Bytes(maxImageBytes)));

  EXPECT_EQ(clipboardSummary(ClipboardContent::text("secret")), "文本");
  EXPECT_EQ(clipboardSummary(ClipboardContent::png(Bytes(500))), "图片（1 KB）");
  EXPECT_EQ(clipboardSummary(ClipboardContent::png(Bytes(3'000'000))), "图片（2929 KB）");
}

TEST(HandshakePayloads, HelloTellsAWrongVersionFromDamage) {
  const auto bytes = hex("0002 00000001 41 1234 5678");
  EXPECT_EQ((Hello{2, "A", 0x1234, 0x5678}).encode(), bytes);
  EXPECT_EQ(std::get<Hello>(Hello::decode(bytes)).encode(), bytes);
  for (const auto* version : {"", "00", "0000 00000000 0001 0001", "0003"}) {
    EXPECT_EQ(std::get<Hello::Fault>(Hello::decode(hex(version))), Hello::Fault::unsupportedVersion);
  }
  for (const auto& damaged : {hex("0001 00000000 0001 00"), Hello{2, std::string(257, 'a'), 1, 1}.encode()}) {
    EXPECT_EQ(std::get<Hello::Fault>(Hello::decode(damaged)), Hello::Fault::malformed);
  }
}

TEST(HandshakePayloads, ChallengeAndRefusal) {
  const auto challenge = hex("00000002 AABB 00000001 48 0001");
  EXPECT_EQ((AuthChallenge{hex("AABB"), "H", 1}).encode(), challenge);
  EXPECT_EQ(AuthChallenge::decode(challenge)->encode(), challenge);
  expectNeedsEveryByte(challenge, AuthChallenge::decode);
  EXPECT_FALSE(AuthChallenge::decode(AuthChallenge{Bytes(65), "H"}.encode()));

  EXPECT_EQ(AuthRefusal{"no"}.encode(), hex("00 00000002 6E6F"));
  EXPECT_EQ(AuthRefusal::decode(hex("00 00000002 6E6F"))->reason, "no");
  EXPECT_EQ(AuthRefusal::decode(hex("00"))->reason, "连接码错误");
  EXPECT_FALSE(AuthRefusal::decode({}) || AuthRefusal::decode(hex("01")));
}

TEST(HandshakePayloads, VersionTwoAppendsTokensAndProofToTheAcceptance) {
  const auto first = "01 0000000000000009 00000001 48 01 00 00000023 01" + leftDisplayBytes;
  const auto second = first + "0000000000000001 0000000000000002 0000000000000003 00000001 EE";
  AuthAcceptance acceptance{9, "H", true, false, {leftDisplay}};
  EXPECT_EQ(acceptance.encode(), hex(first));
  acceptance.streams = {1, 2, 3, hex("EE")};
  EXPECT_EQ(acceptance.encode(), hex(second));
  EXPECT_EQ(AuthAcceptance::decode(hex(second))->encode(), hex(second));

  expectNeedsEveryByte(hex(first), AuthAcceptance::decode);
  expectNeedsEveryByte(hex(second), [](ByteSpan bytes) {
    const auto decoded = AuthAcceptance::decode(bytes);
    return decoded && decoded->streams;
  });
}

TEST(PacketHeaders, Layout) {
  const VideoPacketHeader video{true, 7, 1'000'000, 2, 3, 0x0102030405060708};
  const std::string videoFields = "00000007 00000000000F4240 0002 0003 0102030405060708";
  EXPECT_EQ(video.encode(), hex("51454C56 01 01" + videoFields));
  EXPECT_EQ(VideoPacketHeader::decode(hex("51454C56 01 03" + videoFields))->first, video);
  EXPECT_FALSE(VideoPacketHeader::decode(hex("51454C56 01 02" + videoFields))->first.keyframe);
  EXPECT_FALSE(VideoPacketHeader::decode(hex("51454C56 02 01" + videoFields)));
  EXPECT_FALSE(VideoPacketHeader::decode(hex("51454C41 01 01" + videoFields)));
  expectNeedsEveryByte(video.encode(), VideoPacketHeader::decode);

  const AudioPacketHeader audio{5, 480, 1, 3, 9};
  const std::string audioFields = "00000005 000001E0 0001 0003 0000000000000009";
  EXPECT_EQ(audio.encode(), hex("51454C41 01 00" + audioFields));
  EXPECT_EQ(AudioPacketHeader::decode(hex("51454C41 01 FF" + audioFields))->first, audio);
  expectNeedsEveryByte(audio.encode(), AudioPacketHeader::decode);
}

TEST(Datagrams, JoinAgainInAnyOrderAndDespiteDuplicates) {
  const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {1400, 1}, {1401, 2}, {8192, 6}};
  for (const auto& [size, count] : cases) {
    const auto payload = Auth::randomBytes(size);
    std::vector<Bytes> reversed;
    EXPECT_TRUE(cutIntoDatagrams(VideoPacketHeader{}, payload, [&](ByteSpan datagram) {
      reversed.insert(reversed.begin(), toBytes(datagram));
      return true;
    }));
    ASSERT_EQ(reversed.size(), count);

    ChunkSet chunks(count);
    for (const auto& datagram : reversed) {
      EXPECT_FALSE(chunks.isComplete());
      const auto [header, chunk] = *VideoPacketHeader::decode(datagram);
      EXPECT_EQ(header.chunkCount, count);
      chunks.add(header.chunkIndex, chunk);
      chunks.add(header.chunkIndex, hex("FF"));
    }
    EXPECT_FALSE(chunks.add(count, hex("FF")));
    EXPECT_TRUE(chunks.isComplete());
    EXPECT_EQ(chunks.join(), payload);
  }
}

}  // namespace
}  // namespace qel::test
