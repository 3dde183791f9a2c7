#pragma once

#include "RemoteCore/Transport/TCPConnection.h"
#include "RemoteCore/Wire/Message.h"

// Framed messages over a TCPConnection.
namespace qel {

struct MessageHandlers {
  std::function<void(Message)> onMessage;
  /// Nothing is read after it. When it is not set, the connection is closed.
  std::function<void(const ProtocolError&)> onProtocolError;
  std::function<void(const TCPConnection::CloseReason&)> onClose;
};

/// Starts the connection and calls the handlers on `queue`, in the order in which things happened. Reading
/// pauses while `queue` is far behind, so a peer can't fill our memory with messages that wait.
void startMessaging(const std::shared_ptr<TCPConnection>& connection, const SerialQueue& queue,
                    MessageHandlers handlers);

inline void sendMessage(TCPConnection& connection, MessageType type, ByteSpan payload = {}) {
  connection.send(MessageChannel::frame(type, payload));
}

}  // namespace qel
