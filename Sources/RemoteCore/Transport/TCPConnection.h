#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Bytes.h"
#include "Platform/Descriptor.h"
#include "Platform/Queue.h"

namespace qel {

/// One connected socket with a queue of its own. Every operation may be called from any thread.
class TCPConnection : public std::enable_shared_from_this<TCPConnection> {
 public:
  using CloseReason = std::optional<std::string>;

  TCPConnection(Descriptor fd, std::string peerHost, std::uint16_t peerPort, const std::string& queueName);

  // Set before `start()`; called on the connection's queue, where they must not wait on another queue.
  std::function<void(ByteSpan)> onData;
  std::function<void(const CloseReason&)> onClose;

  void start();
  /// Works before `start()` too. `onWritten` runs on the connection's queue once the socket has taken the
  /// last byte, and never if the connection closes first.
  void send(Bytes data, Work onWritten = {});
  /// While paused, the socket's own flow control holds the peer back. Pauses nest: each needs its own end.
  void setReadingPaused(bool paused);
  /// Reads only this many bytes more, or without a limit again. Beyond it the peer is held back as by a
  /// pause.
  void setReadAllowance(std::optional<std::size_t> bytes);
  /// Discards what has not been written.
  void close(CloseReason reason = std::nullopt);
  /// What was sent reaches the peer even if its input is unread and the owner lets go of the connection.
  void closeWhenDrained();

  // Both wait for the connection's queue, so they take in every earlier call.
  bool isClosed() const;
  std::size_t pendingBytes() const;

  const std::string peerHost;
  const std::uint16_t peerPort;

 private:
  struct Outgoing {
    Bytes data;
    Work onWritten;
  };

  void updateReadSource();
  void read();
  void flush();
  void closeNow(const CloseReason& reason);

  const SerialQueue queue_;
  Descriptor fd_;
  QueueSource readSource_;
  QueueSource writeSource_;
  QueueSource drainHold_;
  Bytes readBuffer_;
  std::deque<Outgoing> writeQueue_;
  std::size_t writeOffset_ = 0;
  std::size_t pendingWriteBytes_ = 0;
  std::optional<std::size_t> readAllowance_;
  int pauses_ = 0;
  bool started_ = false;
  bool closeAfterDrain_ = false;
  bool closed_ = false;
};

}  // namespace qel
