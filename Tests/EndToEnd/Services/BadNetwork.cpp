#include "EndToEnd/Services/BadNetwork.h"

#include <utility>

#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Transport/TCPClient.h"
#include "RemoteCore/Wire/Payloads.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel::test {

struct BadNetwork::Route {
  void pass(const Work& delivery) { isCut ? held.push_back(delivery) : delivery(); }

  /// Makes the host send its video to us.
  Bytes redirect(ByteSpan payload) {
    auto hello = std::get<Hello>(Hello::decode(payload));
    videoDestination = *UDPChannel::address("127.0.0.1", std::exchange(hello.videoPort, video->localPort()));
    return hello.encode();
  }

  std::shared_ptr<TCPConnection> controller;
  std::shared_ptr<TCPConnection> host = TCPClient::connect("127.0.0.1", Ports::control, 30s);
  std::shared_ptr<UDPChannel> video = std::make_shared<UDPChannel>(0, 8 << 20);
  SocketAddress videoDestination{};
  bool isCut = false;
  std::vector<Work> held;
};

std::shared_ptr<BadNetwork> BadNetwork::create() {
  const std::shared_ptr<BadNetwork> network(new BadNetwork);
  auto* const self = network.get();
  self->server_->onAccept = postingTo(self->queue_, weakly(self, [self](auto peer) { self->accept(peer); }));
  self->server_->start();
  return network;
}

void BadNetwork::setFaults(const Faults& faults) {
  queue_.wait([&] { faults_ = faults; });
}

void BadNetwork::cut() {
  queue_.wait([this] { routes_.back()->isCut = true; });
}

void BadNetwork::mend() {
  queue_.wait([this] {
    routes_.back()->isCut = false;
    for (const auto& delivery : std::exchange(routes_.back()->held, {})) delivery();
  });
}

void BadNetwork::accept(const std::shared_ptr<TCPConnection>& controller) {
  auto& route = *routes_.emplace_back(new Route{controller});
  route.video->startReceiving(queue_, weakly(this, [&](ByteSpan datagram) { relayVideo(route, datagram); }));
  relay(route, route.controller, *route.host);
  relay(route, route.host, *route.controller);
}

void BadNetwork::relay(Route& route, const std::shared_ptr<TCPConnection>& from, TCPConnection& to) {
  const auto onMessage = [&](Message message) {
    if (message.type == MessageType::hello) message.payload = route.redirect(message.payload);
    route.pass([&to, message] { sendMessage(to, message.type, message.payload); });
  };
  const auto onClose = [&](const auto&) { route.pass([&to] { to.closeWhenDrained(); }); };
  startMessaging(from, queue_, {.onMessage = weakly(this, onMessage), .onClose = weakly(this, onClose)});
}

void BadNetwork::relayVideo(Route& route, ByteSpan datagram) {
  const auto happens = [this](double chance) { return std::bernoulli_distribution(chance)(random_); };
  if (route.isCut || happens(faults_.loss)) return;
  auto send =
      weakly(this, [&route, copy = toBytes(datagram)] { route.video->send(copy, route.videoDestination); });
  for (int copies = happens(faults_.duplication) ? 2 : 1; copies > 0; --copies) {
    happens(faults_.delay) ? queue_.postAfter(random_() % 100 * 1ms, send).detach() : send();
  }
}

}  // namespace qel::test
