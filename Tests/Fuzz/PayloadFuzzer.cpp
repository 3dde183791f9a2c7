// Every input goes to every decoder. What one accepts is within its limits and survives being written and
// read.

#include <algorithm>

#include "Fuzz/Harness.h"
#include "RemoteCore/Transfer/TransferPayload.h"
#include "RemoteCore/Wire/ClipboardContent.h"
#include "RemoteCore/Wire/PacketHeaders.h"
#include "RemoteCore/Wire/Payloads.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"
#include "RemoteCore/Wire/VideoFormat.h"

namespace qel::fuzz {
namespace {

/// Encodings are compared rather than values, because a double that is not a number equals nothing.
template <class Decode, class Encode, class Check>
void roundTrip(ByteSpan input, Decode decode, Encode encode, Check isSane) {
  const auto value = decode(input);
  // Refusing an input is fine. Only what is accepted has to keep the rules.
  if (!value) return;
  require(isSane(*value), "a decoded value is within its limits");
  const Bytes encoded = std::invoke(encode, *value);
  // A repair triples a byte, so the text may no longer fit the limit that it was read with.
  if (encoded.size() > 256 && asText(encoded).find("\uFFFD") != std::string::npos) return;
  // The second encoding is compared with the first and not with the input, since decoding may
  // repair text or leave out bytes that the value doesn't hold.
  const auto again = decode(encoded);
  require(again && std::invoke(encode, *again) == encoded, "a value survives being written and read");
}

constexpr auto anything = [](const auto&) { return true; };

bool areSane(const std::vector<DisplayInfo>& displays) {
  return displays.size() <= 255 && std::ranges::all_of(displays, isValidText, &DisplayInfo::name);
}

void runHandshakePayloads(ByteSpan input) {
  // Hello::decode returns one of several outcomes, while roundTrip() needs an optional, so all but
  // a Hello count as refused.
  const auto decodeHello = [](ByteSpan payload) -> std::optional<Hello> {
    const auto result = Hello::decode(payload);
    if (const auto* hello = std::get_if<Hello>(&result)) return *hello;
    return std::nullopt;
  };
  roundTrip(input, decodeHello, &Hello::encode, [](const Hello& hello) {
    return hello.version >= 1 && hello.version <= 2 && isValidText(hello.name);
  });
  roundTrip(input, AuthChallenge::decode, &AuthChallenge::encode, [](const auto& challenge) {
    // The decoder may take salts of other lengths, up to 64 bytes. That a controller answers only
    // 32 is a rule of the handshake.
    return challenge.salt.size() <= 64 && isValidText(challenge.hostName);
  });
  roundTrip(input, AuthRefusal::decode, &AuthRefusal::encode,
            [](const auto& refusal) { return isValidText(refusal.reason); });
  // Both travel as authResult, so the payload alone must tell them apart.
  require(!AuthRefusal::decode(input) || !AuthAcceptance::decode(input),
          "no result both refuses and accepts");
  // An acceptance is checked for its limits only and isn't written again.
  if (const auto acceptance = AuthAcceptance::decode(input)) {
    require(isValidText(acceptance->hostName) && areSane(acceptance->displays), "an acceptance is sane");
  }
}

void runSessionPayloads(ByteSpan input) {
  // The limit applies to the encoded event, so the check encodes it.
  roundTrip(input, RemoteInputEvent::decode, &RemoteInputEvent::encode,
            [](const auto& event) { return event.encode().size() <= RemoteInputEvent::maxPayloadSize; });
  // decodeList returns a plain list, which the optional wraps. No input counts as refused here, so
  // whatever list comes out must be fit to be written and read again.
  roundTrip(
      input, [](ByteSpan list) { return std::optional(DisplayInfo::decodeList(list)); },
      DisplayInfo::encodeList, areSane);
  roundTrip(input, VideoFormat::decodePayload, &VideoFormat::encodePayload, [](const VideoFormat& format) {
    const auto& sets = format.parameterSets;
    // The test for emptiness must come first, because the maximum of an empty range is undefined.
    // The projection finds the longest set, so one comparison covers them all.
    return !sets.empty() && sets.size() <= 7 && std::ranges::max(sets, {}, &Bytes::size).size() <= 4096;
  });
  // The content is an image or else text, so the text is read only when there is no PNG.
  roundTrip(input, ClipboardPayload::decode, ClipboardPayload::encode,
            [](const auto& content) { return content.asPNG() || isValidText(*content.asText()); });
  roundTrip(input, NoticePayload::decode, NoticePayload::encode, isValidText);
  roundTrip(input, DisplayIDPayload::decode, DisplayIDPayload::encode, anything);
  roundTrip(input, PingPayload::decode, PingPayload::encode, anything);
  roundTrip(input, AudioConfigPayload::decode, AudioConfigPayload::encode, anything);
}

void runFilePayloads(ByteSpan input) {
  using namespace TransferPayload;
  roundTrip(input, FileHelloPayload::decode, FileHelloPayload::encode, anything);
  roundTrip(
      input, decodeBegin, [](const Begin& file) { return begin(file.id, file.name, file.size); },
      [](const Begin& file) { return isValidText(file.name); });
  // All that follows the four bytes of the id must be data: an input of 10 bytes gives 6. The
  // check sees only the value decoded from the input, never the one read back, so the input's size
  // is the right measure.
  roundTrip(
      input, decodeChunk, [](const Chunk& part) { return chunk(part.id, part.data); },
      [&](const Chunk& part) { return part.data.size() == input.size() - 4; });
  // id() also reads the front of longer payloads, such as a chunk's, but end() is given nothing
  // except the id. The rest of such an input is therefore lost, which the comparison of encodings
  // allows.
  roundTrip(input, id, end, anything);
}

// A decoded packet is a pair of the header and the data behind it, and no byte of the data may be
// lost. Only the header is written back, so decode must also take a header with nothing after it.
template <class Header>
void runHeader(ByteSpan input) {
  roundTrip(
      input, Header::decode, [](const auto& packet) { return packet.first.encode(); },
      [&](const auto& packet) { return packet.second.size() == input.size() - Header::size; });
}

}  // namespace

std::vector<Bytes> seeds() {
  // The second display sets only its id and name, so the list holds both a full entry and one that
  // keeps its defaults.
  const std::vector<DisplayInfo> displays = {{1, "内建显示器", 1920, 1080, 1920, 1080, true}, {2, "right"}};
  // Seeds carry no mark of their kind. Each is tried by all the decoders, so a payload of one kind
  // also tests how the others refuse it or read it as their own.
  return {Hello{2, "控制端", 5000, 5001}.encode(),
          AuthChallenge{Bytes(32, 7), "主机"}.encode(),
          AuthRefusal{AuthRefusal::wrongCode}.encode(),
          AuthAcceptance{1, "主机", true, true, displays, {{2, 3, 4, Bytes(32, 9)}}}.encode(),
          RemoteInputEvent::mouseMove(0.5, 0.25).encode(),
          RemoteInputEvent::key(36, true, 9).encode(),
          DisplayInfo::encodeList(displays),
          VideoFormat{VideoCodec::hevc, 1920, 1080, {{1}, {2, 2}, {3, 3, 3}}}.encodePayload(),
          ClipboardPayload::encode(ClipboardContent::text("é👨‍👩‍👧")),
          ClipboardPayload::encode(ClipboardContent::png({1, 2, 3})),
          NoticePayload::encode("提示"),
          TransferPayload::begin(1, "report.pdf", 100),
          VideoPacketHeader{true, 1, 2, 0, 1, 3}.encode(),
          AudioPacketHeader{1, 480, 0, 3, 3}.encode()};
}

// The groups share nothing but the input, so their order doesn't matter. A new payload type needs
// a call in one of them and preferably a seed above.
void run(ByteSpan input) {
  runHandshakePayloads(input);
  runSessionPayloads(input);
  runFilePayloads(input);
  runHeader<VideoPacketHeader>(input);
  runHeader<AudioPacketHeader>(input);
}

}  // namespace qel::fuzz
