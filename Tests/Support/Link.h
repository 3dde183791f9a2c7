#pragma once

#include <future>

#include "RemoteCore/Transport/TCPClient.h"
#include "RemoteCore/Transport/TCPServer.h"

namespace qel::test {

/// The two ends of a TCP connection on loopback, neither of them started.
struct Link {
  explicit Link(const std::string& host = "127.0.0.1") {
    const auto server = std::make_shared<TCPServer>(0);
    std::promise<std::shared_ptr<TCPConnection>> accepted;
    server->onAccept = [&](auto connection) { accepted.set_value(std::move(connection)); };
    server->start();
    near = TCPClient::connect(host, server->port(), 30s);
    far = accepted.get_future().get();
    server->stop();
  }

  std::shared_ptr<TCPConnection> near, far;
};

}  // namespace qel::test
