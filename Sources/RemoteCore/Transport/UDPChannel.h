#pragma once

#include <netinet/in.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bytes.h"
#include "Platform/Descriptor.h"
#include "Platform/Queue.h"
#include "RemoteCore/Transport/SocketError.h"

namespace qel {

using SocketAddress = sockaddr_in;

/// One bound datagram socket. Every operation may be called from any thread.
class UDPChannel : public std::enable_shared_from_this<UDPChannel> {
 public:
  /// Binds a port of the system's choice for 0. Throws SocketError.
  UDPChannel(std::uint16_t port, int receiveBufferSize, int sendBufferSize = 4 << 20);

  /// Only the first call has an effect. The bytes are valid during the call of `handler`.
  void startReceiving(const SerialQueue& queue, std::function<void(ByteSpan)> handler);
  /// Sends on the caller's thread, which waits briefly when the send buffer is full.
  bool send(ByteSpan bytes, const SocketAddress& to);
  void close();

  /// -1 once closed.
  int fd() const;
  std::uint16_t localPort() const { return localPort_; }

  /// From a dotted IPv4 text; names are not looked up.
  static std::optional<SocketAddress> address(const std::string& host, std::uint16_t port);
  /// The most useful first.
  static std::vector<std::string> localIPv4Addresses();

 private:
  std::shared_ptr<const Descriptor> socket() const;
  void receive(const std::function<void(ByteSpan)>& handler);

  mutable std::mutex stateLock_;
  /// Shared with calls in progress, so that a close can't hand their descriptor's number to another socket.
  std::shared_ptr<const Descriptor> socket_;
  QueueSource source_;
  std::uint16_t localPort_ = 0;
  Bytes readBuffer_;
};

}  // namespace qel
