#include "RemoteCore/Transport/TCPClient.h"

#include <netdb.h>

#include "RemoteCore/Transport/Socket.h"

namespace qel::TCPClient {
namespace {

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

AddressList resolve(const std::string& host, std::uint16_t port) {
  const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
  addrinfo* addresses = nullptr;
  if (const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses)) {
    throw SocketError::connectFailed("无法解析地址 " + host + "：" + gai_strerror(status));
  }
  return {addresses, freeaddrinfo};
}

/// The error number, or 0 once connected.
int connectSocket(const Descriptor& socket, const addrinfo& address, Duration timeout) {
  if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  if (!Socket::waitWritable(socket, Clock::now() + timeout)) return ETIMEDOUT;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

std::string advice(int error) {
  switch (error) {
    case ENETUNREACH:
    case EHOSTUNREACH: return "无法到达主机：请检查 IP 地址是否正确、两台设备是否在同一局域网";
    case ECONNRESET: return "连接被主机重置，请稍后重试";
    case ETIMEDOUT: return "连接超时：请检查主机防火墙、本地网络权限，并确认两台设备在同一局域网";
    case ECONNREFUSED:
      return "主机未启动或端口不正确：请先在主机端点击「启动主机」，并确认地址与端口（默认 17999）";
    default: return errorText(error);
  }
}

}  // namespace

std::shared_ptr<TCPConnection> connect(const std::string& host, std::uint16_t port, Duration timeout) {
  const auto addresses = resolve(host, port);
  int error = 0;
  for (const auto* address = addresses.get(); address; address = address->ai_next) {
    auto socket = Socket::open(SOCK_STREAM);
    error = socket ? connectSocket(socket, *address, timeout) : errno;
    if (error != 0) continue;
    Socket::applyTCPOptions(socket);
    return std::make_shared<TCPConnection>(std::move(socket), host, port,
                                           "qel.client." + std::to_string(port));
  }
  throw SocketError::connectFailed(advice(error));
}

}  // namespace qel::TCPClient
