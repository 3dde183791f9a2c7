#include "RemoteCore/Transport/TCPConnection.h"

#include <sys/socket.h>

#include "RemoteCore/Transport/Socket.h"

namespace qel {
namespace {

constexpr std::size_t readBufferSize = 64 * 1024;
// A peer that never stops sending must not keep our own sends and the close from their turn.
constexpr int readsPerTurn = 16;
// A peer that keeps asking and never takes our answers is not read until it has taken them.
constexpr std::size_t maxUnwrittenBuffers = 4096;
constexpr auto ownerlessDrainLimit = 10s;

}  // namespace

TCPConnection::TCPConnection(Descriptor fd, std::string peerHost, std::uint16_t peerPort,
                             const std::string& queueName)
    : peerHost(std::move(peerHost)),
      peerPort(peerPort),
      queue_(queueName),
      fd_(std::move(fd)),
      readBuffer_(readBufferSize) {}

void TCPConnection::start() {
  queue_.post([this, self = shared_from_this()] {
    started_ = true;
    updateReadSource();
  });
}

void TCPConnection::send(Bytes data, Work onWritten) {
  if (data.empty()) return;
  queue_.post(weakly(this, [this, outgoing = Outgoing{std::move(data), std::move(onWritten)}]() mutable {
    if (closed_) return;
    pendingWriteBytes_ += outgoing.data.size();
    writeQueue_.push_back(std::move(outgoing));
    flush();
  }));
}

void TCPConnection::setReadingPaused(bool paused) {
  queue_.post(weakly(this, [this, paused] {
    pauses_ += paused ? 1 : -1;
    updateReadSource();
  }));
}

void TCPConnection::setReadAllowance(std::optional<std::size_t> bytes) {
  queue_.post(weakly(this, [this, bytes] {
    readAllowance_ = bytes;
    updateReadSource();
  }));
}

void TCPConnection::close(CloseReason reason) {
  queue_.post([self = shared_from_this(), reason = std::move(reason)] { self->closeNow(reason); });
}

void TCPConnection::closeWhenDrained() {
  queue_.post([this, self = shared_from_this()] {
    if (closed_) return;
    closeAfterDrain_ = true;
    drainHold_ = queue_.postAfter(ownerlessDrainLimit, [self] {});
    flush();
  });
}

bool TCPConnection::isClosed() const {
  return queue_.wait([this] { return closed_; });
}

std::size_t TCPConnection::pendingBytes() const {
  return queue_.wait([this] { return pendingWriteBytes_; });
}

void TCPConnection::updateReadSource() {
  readSource_.cancel();
  if (started_ && pauses_ == 0 && !closed_)
    readSource_ = queue_.whenReadable(fd_.get(), weakly(this, [this] { read(); }));
}

void TCPConnection::read() {
  if (writeQueue_.size() > maxUnwrittenBuffers) return readSource_.cancel();
  for (int turn = 0; turn < readsPerTurn; ++turn) {
    const auto room = std::min(readBuffer_.size(), readAllowance_.value_or(SIZE_MAX));
    if (room == 0) return readSource_.cancel();
    const auto count = recv(fd_.get(), readBuffer_.data(), room, 0);
    if (count == 0) return closeNow("对端关闭了连接");
    if (count < 0) {
      if (errno != EAGAIN && errno != EINTR) closeNow(errorText(errno));
      return;
    }
    if (readAllowance_) *readAllowance_ -= static_cast<std::size_t>(count);
    if (onData) onData(ByteSpan(readBuffer_).first(static_cast<std::size_t>(count)));
  }
}

void TCPConnection::flush() {
  while (!writeQueue_.empty()) {
    const auto& head = writeQueue_.front();
    const auto rest = ByteSpan(head.data).subspan(writeOffset_);
    const auto count = ::send(fd_.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
    if (count == 0) return closeNow(std::nullopt);
    if (count < 0) {
      if (errno != EAGAIN && errno != EINTR) return closeNow(errorText(errno));
      if (!writeSource_.isActive())
        writeSource_ = queue_.whenWritable(fd_.get(), weakly(this, [this] { flush(); }));
      return;
    }
    writeOffset_ += static_cast<std::size_t>(count);
    if (writeOffset_ < head.data.size()) continue;
    pendingWriteBytes_ -= std::exchange(writeOffset_, 0);
    if (head.onWritten) head.onWritten();
    writeQueue_.pop_front();
  }
  writeSource_.cancel();
  if (!readSource_.isActive()) updateReadSource();
  if (!closeAfterDrain_) return;
  readSource_.cancel();
  Socket::closeGracefully(std::move(fd_));
  closeNow(std::nullopt);
}

void TCPConnection::closeNow(const CloseReason& reason) {
  if (std::exchange(closed_, true)) return;
  readSource_.cancel();
  writeSource_.cancel();
  drainHold_.cancel();
  fd_.close();
  writeQueue_.clear();
  pendingWriteBytes_ = 0;
  if (onClose) onClose(reason);
}

}  // namespace qel
