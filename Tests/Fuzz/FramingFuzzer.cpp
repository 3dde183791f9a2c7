// However a stream is cut into reads, it gives the messages that a plain reading of the whole gives.
// Input: the size of the reads, then the stream.

#include "Fuzz/Harness.h"

namespace qel::fuzz {
namespace {

struct Parsed {
  std::vector<Message> messages;
  bool isTooLarge = false;

  bool operator==(const Parsed&) const = default;
};

// The plain model: four bytes of length, one byte of type, then the payload. It needs the whole
// stream at once and keeps no state between frames.
Parsed parseWhole(ByteSpan stream) {
  Parsed parsed;
  while (stream.size() >= 5) {
    const std::size_t length = loadBigEndian<std::uint32_t>(stream.data());
    // This is set before the check for a cut-off frame, because the length alone is enough to
    // refuse it. Exactly 16 MiB is still allowed.
    parsed.isTooLarge = length > 16 << 20;
    if (length > stream.size() - 5) break;
    // A frame of unknown type gives no message, but its payload is still skipped, so that the next
    // frame is found.
    if (const auto type = messageTypeFrom(stream[4])) {
      parsed.messages.push_back({*type, toBytes(stream.subspan(5, length))});
    }
    stream = stream.subspan(5 + length);
  }
  return parsed;
}

Parsed parseInReads(ByteSpan stream, std::size_t readSize) {
  Parsed parsed;
  MessageChannel channel;
  channel.onMessage = [&](Message message) { parsed.messages.push_back(std::move(message)); };
  channel.onProtocolError = [&](const ProtocolError&) { parsed.isTooLarge = true; };
  while (!stream.empty() && !parsed.isTooLarge) {
    const auto read = stream.first(std::min(readSize, stream.size()));
    channel.append(read);
    stream = stream.subspan(read.size());
  }
  return parsed;
}

}  // namespace

std::vector<Bytes> seeds() {
  const auto stream = streamOf({{MessageType::ping, Bytes(8, 1)},
                                {MessageType::requestIDR, {}},
                                {MessageType{0x07}, {1, 2}},
                                {MessageType::fileChunk, Bytes(300, 2)}});
  // The first byte asks for reads of 1 and of 201 bytes. The second stream ends in a header that
  // announces exactly 16 MiB, which is incomplete but not too large.
  return {ByteWriter().u8(0).raw(stream).take(), ByteWriter().u8(200).raw(stream).u32(16 << 20).u8(1).take()};
}

void run(ByteSpan input) {
  if (input.empty()) return;
  const auto stream = input.subspan(1);
  const auto expected = parseWhole(stream);
  // Adding one gives reads of 1 to 256 bytes. A size of zero would never use up the stream.
  require(parseInReads(stream, input[0] + 1) == expected, "the size of the reads makes no difference");
  require(messagesOf(streamOf(expected.messages)) == expected.messages, "framing and parsing are inverse");
}

}  // namespace qel::fuzz
