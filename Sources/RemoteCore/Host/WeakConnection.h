#pragma once

#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// Wraps a callback that a connection will own itself: it gets the connection as its first argument without
/// keeping it alive, and is not called once the connection is gone.
template <class Function>
auto withConnection(const std::shared_ptr<TCPConnection>& connection, Function function) {
  return [weak = std::weak_ptr(connection), function = std::move(function)](auto&&... arguments) mutable {
    if (const auto alive = weak.lock()) function(alive, std::forward<decltype(arguments)>(arguments)...);
  };
}

}  // namespace qel
