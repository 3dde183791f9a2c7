#pragma once

#include <memory>
#include <random>
#include <vector>

#include "RemoteCore/Transport/TCPServer.h"
#include "RemoteCore/Transport/UDPChannel.h"

namespace qel::test {

/// Stands between a controller that connects to `port()` and the host of this desktop. It passes the control
/// connection and the video on, as badly as it is told to.
class BadNetwork : public std::enable_shared_from_this<BadNetwork> {
 public:
  /// The chance of each, for every video datagram.
  struct Faults {
    double loss = 0;
    double duplication = 0;
    /// By up to a few frames.
    double delay = 0;
  };

  static std::shared_ptr<BadNetwork> create();

  std::uint16_t port() const { return server_->port(); }

  void setFaults(const Faults& faults);
  /// For the present connection: its datagrams are lost, and its messages and its end are held back.
  void cut();
  void mend();

 private:
  struct Route;

  BadNetwork() = default;
  void accept(const std::shared_ptr<TCPConnection>& controller);
  void relay(Route& route, const std::shared_ptr<TCPConnection>& from, TCPConnection& to);
  void relayVideo(Route& route, ByteSpan datagram);

  const SerialQueue queue_{"test.network"};
  const std::shared_ptr<TCPServer> server_ = std::make_shared<TCPServer>(0);

  // Owned by the queue.
  std::vector<std::shared_ptr<Route>> routes_;
  Faults faults_;
  std::mt19937 random_{1};
};

}  // namespace qel::test
