#include "RemoteCore/Transport/Socket.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <list>

#include "Platform/Queue.h"
#include "RemoteCore/Transport/SocketError.h"

namespace qel::Socket {
namespace {

/// Sockets on their way out. They share one queue and their number is capped, because strangers can make us
/// refuse connections as fast as they can open them.
class LingeringSockets {
 public:
  void add(Descriptor socket) {
    queue_.post([this, socket = std::make_shared<Descriptor>(std::move(socket))] {
      if (entries_.size() == maxSockets) entries_.pop_front();
      const auto entry = entries_.insert(entries_.end(), {std::move(*socket)});
      entry->deadline = queue_.postAfter(limit, [this, entry] { entries_.erase(entry); });
      entry->input = queue_.whenReadable(entry->socket.get(), [this, entry] {
        if (!discardInput(entry->socket)) entries_.erase(entry);
      });
    });
  }

 private:
  static constexpr std::size_t maxSockets = 64;
  static constexpr auto limit = 5s;

  struct Entry {
    Descriptor socket;
    QueueSource deadline;
    QueueSource input;
  };

  /// False once the peer has gone.
  static bool discardInput(const Descriptor& socket) {
    std::array<char, 16 * 1024> buffer;
    const auto count = recv(socket.get(), buffer.data(), buffer.size(), 0);
    return count > 0 || (count < 0 && (errno == EAGAIN || errno == EINTR));
  }

  const SerialQueue queue_{"qel.linger"};
  std::list<Entry> entries_;
};

}  // namespace

Descriptor open(int type) {
  return Descriptor(socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

void setOption(const Descriptor& socket, int level, int name, int value) {
  setsockopt(socket.get(), level, name, &value, sizeof value);
}

void applyTCPOptions(const Descriptor& socket) {
  setOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
  setOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
  setOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, 5);
  setOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, 2);
  setOption(socket, IPPROTO_TCP, TCP_KEEPCNT, 3);
}

std::uint16_t bindToPort(const Descriptor& socket, std::uint16_t port, const std::string& protocolLabel) {
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
  socklen_t length = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  if (bind(socket.get(), generic, length) != 0 || getsockname(socket.get(), generic, &length) != 0) {
    const auto reason = errorText(errno);
    throw SocketError::bindFailed(protocolLabel + std::to_string(port) + "：" + reason);
  }
  return ntohs(address.sin_port);
}

std::optional<std::string> dottedText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN];
  if (address.sin_family != AF_INET || !inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) {
    return std::nullopt;
  }
  return text;
}

bool waitWritable(const Descriptor& socket, Instant deadline) {
  pollfd request{.fd = socket.get(), .events = POLLOUT};
  // At least once: on a busy machine the deadline may pass while our thread waits for a processor.
  do {
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (poll(&request, 1, static_cast<int>(std::max(remaining, 0ms).count())) > 0) return true;
  } while (Clock::now() < deadline);
  return false;
}

void closeGracefully(Descriptor socket) {
  static LingeringSockets lingering;
  if (shutdown(socket.get(), SHUT_WR) == 0) lingering.add(std::move(socket));
}

}  // namespace qel::Socket
