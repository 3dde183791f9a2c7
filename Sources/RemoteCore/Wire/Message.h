#pragma once

#include <functional>
#include <optional>

#include "Platform/Bytes.h"
#include "RemoteCore/Wire/ProtocolError.h"

namespace qel {

enum class MessageType : std::uint8_t {
  hello = 0x01,
  authChallenge = 0x02,
  authResponse = 0x03,
  authResult = 0x04,
  ping = 0x05,
  pong = 0x06,

  input = 0x10,
  selectDisplay = 0x11,
  requestIDR = 0x12,

  clipboard = 0x20,
  fileHello = 0x21,
  fileBegin = 0x22,
  fileChunk = 0x23,
  fileEnd = 0x24,
  fileCancel = 0x25,
  fileReady = 0x26,

  videoFormat = 0x30,
  videoReady = 0x31,
  audioConfig = 0x32,

  displayList = 0x40,
  activeDisplay = 0x41,

  log = 0x50,
  notice = 0x51,
  kicked = 0x52,
};

std::optional<MessageType> messageTypeFrom(std::uint8_t rawValue);

struct Message {
  MessageType type;
  Bytes payload;

  bool operator==(const Message&) const = default;
};

/// Splits one TCP byte stream into messages. Not thread-safe: it lives on its connection's queue.
class MessageChannel {
 public:
  static constexpr std::size_t maxFrameLength = 16 * 1024 * 1024;

  static Bytes frame(MessageType type, ByteSpan payload = {});

  /// Delivers every message that these bytes complete before it returns. Unknown types are skipped.
  void append(ByteSpan bytes);

  std::function<void(Message)> onMessage;
  std::function<void(const ProtocolError&)> onProtocolError;

 private:
  Bytes buffer_;
};

}  // namespace qel
