#include "RemoteCore/Transport/MessageConnection.h"

#include <mutex>

namespace qel {
namespace {

constexpr std::size_t maxBacklog = 4 * 1024 * 1024;
// What a waiting message costs besides its payload; empty ones add up too.
constexpr std::size_t messageOverhead = 128;

/// Owned by the connection's callbacks, and used on the connection's queue except where it says otherwise.
class MessagePump : public std::enable_shared_from_this<MessagePump> {
 public:
  MessagePump(std::weak_ptr<TCPConnection> connection, SerialQueue queue, MessageHandlers handlers)
      : connection_(std::move(connection)), queue_(std::move(queue)), handlers_(std::move(handlers)) {
    channel_.onMessage = [this](Message message) { forward(std::move(message)); };
    channel_.onProtocolError = [this](const ProtocolError& error) { fail(error); };
  }

  void receive(ByteSpan bytes) {
    if (!failed_) channel_.append(bytes);
  }

  void closed(const TCPConnection::CloseReason& reason) {
    if (handlers_.onClose)
      queue_.post([self = shared_from_this(), reason] { self->handlers_.onClose(reason); });
  }

 private:
  void forward(Message message) {
    const auto cost = static_cast<std::ptrdiff_t>(message.payload.size() + messageOverhead);
    changeBacklog(cost);
    queue_.post([self = shared_from_this(), message = std::move(message), cost]() mutable {
      if (self->handlers_.onMessage) self->handlers_.onMessage(std::move(message));
      self->changeBacklog(-cost);
    });
  }

  void fail(const ProtocolError& error) {
    failed_ = true;
    if (handlers_.onProtocolError) {
      queue_.post([self = shared_from_this(), error] { self->handlers_.onProtocolError(error); });
    } else if (const auto connection = connection_.lock()) {
      connection->close();
    }
  }

  // Either queue. The lock keeps the pauses and resumptions in the order of the counts.
  void changeBacklog(std::ptrdiff_t change) {
    const std::lock_guard lock(backlogLock_);
    const bool wasFull = backlog_ > maxBacklog;
    backlog_ += static_cast<std::size_t>(change);
    if (wasFull == (backlog_ > maxBacklog)) return;
    if (const auto connection = connection_.lock()) connection->setReadingPaused(!wasFull);
  }

  const std::weak_ptr<TCPConnection> connection_;
  const SerialQueue queue_;
  const MessageHandlers handlers_;
  MessageChannel channel_;
  bool failed_ = false;
  std::mutex backlogLock_;
  std::size_t backlog_ = 0;
};

}  // namespace

void startMessaging(const std::shared_ptr<TCPConnection>& connection, const SerialQueue& queue,
                    MessageHandlers handlers) {
  const auto pump = std::make_shared<MessagePump>(connection, queue, std::move(handlers));
  connection->onData = [pump](ByteSpan bytes) { pump->receive(bytes); };
  connection->onClose = [pump](const TCPConnection::CloseReason& reason) { pump->closed(reason); };
  connection->start();
}

}  // namespace qel
