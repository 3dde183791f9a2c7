#pragma once

#include <algorithm>
#include <list>

#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// Connections that have not yet proven who they are. Strangers can hold only a few, only briefly, and say
/// only a little on them.
class WaitingRoom {
 public:
  static constexpr std::size_t capacity = 8;

  /// When the room is full, `evictionReason` closes the oldest connection of the address that holds the most
  /// places, so that a flood from one machine pushes out nobody else.
  explicit WaitingRoom(std::string evictionReason) : evictionReason_(std::move(evictionReason)) {}

  /// Comes before the connection is started. `deadline` is cancelled when the connection leaves.
  void admit(std::shared_ptr<TCPConnection> connection, QueueSource deadline);
  bool contains(const TCPConnection& connection) const;
  /// Lets a connection that has proven itself go, and say all it wants.
  void promote(TCPConnection& connection);
  /// Forgets a connection that has ended.
  void release(const TCPConnection& connection);
  void closeAll();

 private:
  struct Guest {
    std::shared_ptr<TCPConnection> connection;
    QueueSource deadline;
  };

  void evictOne();

  const std::string evictionReason_;
  std::list<Guest> guests_;
};

}  // namespace qel
