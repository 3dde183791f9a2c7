#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

#include "RemoteCore/Transport/MessageConnection.h"
#include "Support/Wait.h"

namespace qel::test {

/// One end of a connection that a test drives by hand, on the main thread. Dropping it closes the connection.
class ScriptedPeer {
 public:
  explicit ScriptedPeer(std::shared_ptr<TCPConnection> connection) : connection_(std::move(connection)) {
    startMessaging(
        connection_, mainQueue(),
        {.onMessage = [seen = seen_](Message message) { seen->inbox.push_back(std::move(message)); },
         .onClose = [seen = seen_](const auto&) { seen->isClosed = true; }});
  }
  ScriptedPeer(const ScriptedPeer&) = delete;
  ~ScriptedPeer() { connection_->closeWhenDrained(); }

  void send(MessageType type, ByteSpan payload = {}) { sendMessage(*connection_, type, payload); }
  TCPConnection& connection() { return *connection_; }

  /// Waits for the oldest message of this type that has not been taken yet, and gives its payload. Empty when
  /// the connection ends first.
  std::optional<Bytes> take(MessageType type) {
    if (!waitUntil([&] { return count(type) > 0 || isClosed(); }) || count(type) == 0) return std::nullopt;
    const auto found = std::ranges::find(seen_->inbox, type, &Message::type);
    auto payload = std::move(found->payload);
    seen_->inbox.erase(found);
    return payload;
  }

  /// Of the messages not taken yet.
  std::ptrdiff_t count(MessageType type) const {
    return std::ranges::count(seen_->inbox, type, &Message::type);
  }
  bool isClosed() const { return seen_->isClosed; }
  [[nodiscard]] bool waitUntilClosed() const {
    return waitUntil([this] { return isClosed(); });
  }

 private:
  struct Seen {
    std::deque<Message> inbox;
    bool isClosed = false;
  };

  const std::shared_ptr<TCPConnection> connection_;
  const std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

}  // namespace qel::test
