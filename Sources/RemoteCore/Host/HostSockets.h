#pragma once

#include "RemoteCore/Transport/TCPServer.h"
#include "RemoteCore/Transport/UDPChannel.h"

namespace qel {

/// The host's four ports, held for as long as this lives.
class HostSockets {
 public:
  using Accept = std::function<void(std::shared_ptr<TCPConnection>)>;

  /// Throws SocketError, with every port free again. The callbacks run on the servers' queues.
  HostSockets(Accept acceptControl, Accept acceptFile);
  HostSockets(const HostSockets&) = delete;
  ~HostSockets();

  const std::shared_ptr<TCPServer> control;
  const std::shared_ptr<TCPServer> file;
  const std::shared_ptr<UDPChannel> video;
  const std::shared_ptr<UDPChannel> audio;
};

}  // namespace qel
