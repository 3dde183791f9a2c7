#include "RemoteCore/Host/WaitingRoom.h"

namespace qel {

void WaitingRoom::admit(std::shared_ptr<TCPConnection> connection, QueueSource deadline) {
  if (guests_.size() == capacity) {
    guests_.front().connection->close(evictionReason_);
    guests_.pop_front();
  }
  guests_.push_back({std::move(connection), std::move(deadline)});
}

bool WaitingRoom::contains(const TCPConnection& connection) const {
  return std::ranges::any_of(guests_,
                             [&](const Guest& guest) { return guest.connection.get() == &connection; });
}

void WaitingRoom::release(const TCPConnection& connection) {
  guests_.remove_if([&](const Guest& guest) { return guest.connection.get() == &connection; });
}

void WaitingRoom::closeAll() {
  for (const auto& guest : guests_) guest.connection->close();
  guests_.clear();
}

}  // namespace qel
