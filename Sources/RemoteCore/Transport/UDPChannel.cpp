#include "RemoteCore/Transport/UDPChannel.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include "RemoteCore/Transport/Socket.h"

namespace qel {
namespace {

constexpr std::size_t readBufferSize = 64 * 1024;
// Long enough for half a stock send buffer to leave over 10 Mbit/s.
constexpr auto fullBufferWait = 150ms;
// A flood must not keep the owner's timers and posted work from their turn.
constexpr int datagramsPerTurn = 1024;

int priority(std::string_view interface, std::string_view ip) {
  constexpr std::pair<std::string_view, int> prefixes[] = {
      {"en", 10},  {"eth", 10},    {"wl", 10},  {"utun", 70},  {"tun", 70},  {"bridge", 70}, {"awdl", 70},
      {"llw", 70}, {"docker", 70}, {"br-", 70}, {"virbr", 70}, {"veth", 70}, {"tap", 70},    {"wg", 70},
  };
  if (ip.starts_with("169.254.")) return 90;
  if (interface == "en0") return 0;
  for (const auto& [prefix, rank] : prefixes) {
    if (interface.starts_with(prefix)) return rank;
  }
  return 40;
}

}  // namespace

UDPChannel::UDPChannel(std::uint16_t port, int receiveBufferSize, int sendBufferSize)
    : readBuffer_(readBufferSize) {
  auto socket = Socket::open(SOCK_DGRAM);
  if (!socket) throw SocketError::createFailed(errorText(errno));
  // No SO_REUSEADDR: on Linux it would let a second host share the port in silence.
  Socket::setOption(socket, SOL_SOCKET, SO_RCVBUF, receiveBufferSize);
  Socket::setOption(socket, SOL_SOCKET, SO_SNDBUF, sendBufferSize);
  localPort_ = Socket::bindToPort(socket, port, "UDP ");
  socket_ = std::make_shared<Descriptor>(std::move(socket));
}

void UDPChannel::startReceiving(const SerialQueue& queue, std::function<void(ByteSpan)> handler) {
  const std::lock_guard lock(stateLock_);
  if (!socket_ || source_.isActive()) return;
  source_ = queue.whenReadable(socket_->get(),
                               weakly(this, [this, handler = std::move(handler)] { receive(handler); }));
}

bool UDPChannel::send(ByteSpan bytes, const SocketAddress& to) {
  const auto open = socket();
  if (!open) return false;
  const auto deadline = Clock::now() + fullBufferWait;
  while (sendto(open->get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                sizeof to) < 0) {
    // Linux caps the send buffer far below what we ask for, and a keyframe must leave whole.
    if (errno != EAGAIN || !Socket::waitWritable(*open, deadline)) return false;
  }
  return true;
}

void UDPChannel::close() {
  std::unique_lock lock(stateLock_);
  const auto socket = std::move(socket_);
  const auto source = std::move(source_);
  lock.unlock();
}

int UDPChannel::fd() const {
  const auto open = socket();
  return open ? open->get() : -1;
}

std::shared_ptr<const Descriptor> UDPChannel::socket() const {
  const std::lock_guard lock(stateLock_);
  return socket_;
}

void UDPChannel::receive(const std::function<void(ByteSpan)>& handler) {
  for (int turn = 0; turn < datagramsPerTurn; ++turn) {
    const auto open = socket();
    const auto count = open ? recv(open->get(), readBuffer_.data(), readBuffer_.size(), 0) : 0;
    if (count <= 0) return;
    handler(ByteSpan(readBuffer_).first(static_cast<std::size_t>(count)));
  }
}

std::optional<SocketAddress> UDPChannel::address(const std::string& host, std::uint16_t port) {
  SocketAddress address{.sin_family = AF_INET, .sin_port = htons(port)};
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return std::nullopt;
  return address;
}

std::vector<std::string> UDPChannel::localIPv4Addresses() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return {};
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);

  struct Ranked {
    int priority;
    std::string ip;
  };
  std::vector<Ranked> ranked;
  for (const auto* entry = first; entry; entry = entry->ifa_next) {
    if ((entry->ifa_flags & (IFF_UP | IFF_LOOPBACK)) != IFF_UP || !entry->ifa_addr) continue;
    const auto ip = Socket::dottedText(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr));
    if (!ip || std::ranges::count(ranked, *ip, &Ranked::ip) > 0) continue;
    ranked.push_back({priority(entry->ifa_name, *ip), *ip});
  }
  std::ranges::stable_sort(ranked, {}, &Ranked::priority);

  std::vector<std::string> addresses;
  for (auto& entry : ranked) addresses.push_back(std::move(entry.ip));
  return addresses;
}

}  // namespace qel
