#pragma once

#include <algorithm>
#include <list>

#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// Connections that have not yet proven who they are. Strangers can hold only a few, and only briefly.
class WaitingRoom {
 public:
  static constexpr std::size_t capacity = 8;

  /// `evictionReason` closes the oldest connection when the room is full.
  explicit WaitingRoom(std::string evictionReason) : evictionReason_(std::move(evictionReason)) {}

  /// `deadline` is cancelled when the connection leaves.
  void admit(std::shared_ptr<TCPConnection> connection, QueueSource deadline);
  bool contains(const TCPConnection& connection) const;
  /// Lets the connection go without closing it.
  void release(const TCPConnection& connection);
  void closeAll();

 private:
  struct Guest {
    std::shared_ptr<TCPConnection> connection;
    QueueSource deadline;
  };

  const std::string evictionReason_;
  std::list<Guest> guests_;
};

}  // namespace qel
