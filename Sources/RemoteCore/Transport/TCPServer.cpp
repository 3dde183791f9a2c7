#include "RemoteCore/Transport/TCPServer.h"

#include <fmt/core.h>

#include <system_error>

#include "RemoteCore/Transport/Socket.h"

namespace qel {
namespace {

constexpr int backlog = 32;
constexpr auto pauseLength = 50ms;

std::uint16_t listenOn(const Descriptor& socket, std::uint16_t port) {
  if (!socket) throw SocketError::createFailed(errorText(errno));
  Socket::setOption(socket, SOL_SOCKET, SO_REUSEADDR, 1);
  const auto bound = Socket::bindToPort(socket, port, "");
  if (listen(socket.get(), backlog) != 0) throw SocketError::listenFailed(errorText(errno));
  return bound;
}

std::shared_ptr<TCPConnection> connectionFor(Descriptor socket, const sockaddr_in& peer) {
  Socket::applyTCPOptions(socket);
  const auto port = ntohs(peer.sin_port);
  const auto queueName = fmt::format("qel.conn.{}.{}", port, socket.get());
  return std::make_shared<TCPConnection>(std::move(socket), Socket::dottedText(peer).value_or("未知"), port,
                                         queueName);
}

}  // namespace

TCPServer::TCPServer(std::uint16_t port)
    : listenFD_(Socket::open(SOCK_STREAM)),
      port_(listenOn(listenFD_, port)),
      queue_(fmt::format("qel.server.{}", port_)) {}

void TCPServer::start() {
  queue_.post([self = shared_from_this()] { self->watch(); });
}

void TCPServer::stop() {
  queue_.wait([this] {
    source_.cancel();
    // A child process that is being started still shares the socket, and would keep the port past our close.
    if (listenFD_) shutdown(listenFD_.get(), SHUT_RDWR);
    listenFD_.close();
  });
}

void TCPServer::watch() {
  if (listenFD_)
    source_ = queue_.whenReadable(listenFD_.get(), weakly(this, [this] { acceptWaitingPeers(); }));
}

void TCPServer::acceptWaitingPeers() {
  for (int turn = 0; turn < backlog && listenFD_; ++turn) {
    std::erase_if(accepted_, [](const auto& connection) { return connection.expired(); });
    if (std::ssize(accepted_) >= maxConnections) return pause();
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    Descriptor socket(
        accept4(listenFD_.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket) {
      if (errno != EAGAIN && errno != EINTR) backOff(errorText(errno));
      return;
    }
    try {
      auto connection = connectionFor(std::move(socket), peer);
      accepted_.push_back(connection);
      if (onAccept) onAccept(std::move(connection));
    } catch (const std::system_error& noQueue) {
      return backOff(errorText(noQueue.code().value()));
    }
  }
}

// The socket stays readable while a peer waits: trying again at once would only spin.
void TCPServer::pause() {
  source_ = queue_.postAfter(pauseLength, weakly(this, [this] { watch(); }));
}

void TCPServer::backOff(const std::string& reason) {
  pause();
  if (onError) onError(reason);
}

}  // namespace qel
