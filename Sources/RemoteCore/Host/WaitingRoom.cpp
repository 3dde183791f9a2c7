#include "RemoteCore/Host/WaitingRoom.h"

namespace qel {
namespace {

// Many times a handshake. What strangers send waits on the same queue as the controller's input.
constexpr std::size_t readAllowance = 16 << 10;

}  // namespace

void WaitingRoom::admit(std::shared_ptr<TCPConnection> connection, QueueSource deadline) {
  connection->setReadAllowance(readAllowance);
  guests_.push_back({std::move(connection), std::move(deadline)});
  if (guests_.size() > capacity) evictOne();
}

bool WaitingRoom::contains(const TCPConnection& connection) const {
  return std::ranges::any_of(guests_,
                             [&](const Guest& guest) { return guest.connection.get() == &connection; });
}

void WaitingRoom::promote(TCPConnection& connection) {
  connection.setReadAllowance(std::nullopt);
  release(connection);
}

void WaitingRoom::release(const TCPConnection& connection) {
  guests_.remove_if([&](const Guest& guest) { return guest.connection.get() == &connection; });
}

void WaitingRoom::closeAll() {
  for (const auto& guest : guests_) guest.connection->close();
  guests_.clear();
}

void WaitingRoom::evictOne() {
  const auto addressOf = [](const Guest& guest) { return guest.connection->peerHost; };
  const auto placesHeld = [&](const Guest& guest) {
    return std::ranges::count(guests_, addressOf(guest), addressOf);
  };
  const auto evicted = std::ranges::max_element(guests_, {}, placesHeld);
  evicted->connection->close(evictionReason_);
  guests_.erase(evicted);
}

}  // namespace qel
