/*
 * Turns typed messages into length-prefixed frames and cuts a received byte stream back into them.
 * A frame is a four-byte big-endian payload length, one type byte, then the payload. Received
 * bytes gather in `buffer_` until a frame is whole, so a frame may arrive in many pieces or many
 * frames in one.
 */
#include "RemoteCore/Wire/Message.h"

#include "RemoteCore/Wire/ByteIO.h"

namespace qel {
namespace {

constexpr std::size_t headerSize = 5;

}  // namespace

std::optional<MessageType> messageTypeFrom(std::uint8_t rawValue) {
  using enum MessageType;
  // Each pair is an unbroken run of values: 0x07 falls between `pong` and `input` and gives
  // nothing. A type added after a run's end needs its pair widened.
  constexpr std::pair<MessageType, MessageType> groups[] = {
      {hello, pong},
      {input, requestIDR},
      {clipboard, fileReady},
      {videoFormat, audioConfig},
      {displayList, activeDisplay},
      {log, kicked},
  };
  const auto type = static_cast<MessageType>(rawValue);
  for (const auto& [first, last] : groups) {
    if (first <= type && type <= last) return type;
  }
  return std::nullopt;
}

Bytes MessageChannel::frame(MessageType type, ByteSpan payload) {
  return ByteWriter(headerSize + payload.size())
      .u32(static_cast<std::uint32_t>(payload.size()))
      .u8(static_cast<std::uint8_t>(type))
      .raw(payload)
      .take();
}

void MessageChannel::append(ByteSpan bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  std::size_t consumed = 0;
  while (buffer_.size() - consumed >= headerSize) {
    const auto rest = ByteSpan(buffer_).subspan(consumed);
    const std::size_t length = loadBigEndian<std::uint32_t>(rest.data());
    if (length > maxFrameLength) {
      // The stream can't be realigned after a bad length, so the rest is dropped. Returning here
      // also skips the erase, whose `consumed` no longer fits the emptied buffer.
      buffer_.clear();
      if (onProtocolError) onProtocolError(ProtocolError::frameTooLarge(static_cast<std::int64_t>(length)));
      return;
    }
    if (rest.size() < headerSize + length) break;
    // Counted before the type is known, so an unknown frame is stepped over whole.
    consumed += headerSize + length;
    const auto type = messageTypeFrom(rest[4]);
    if (type && onMessage) onMessage({*type, toBytes(rest.subspan(headerSize, length))});
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed));
}

}  // namespace qel
