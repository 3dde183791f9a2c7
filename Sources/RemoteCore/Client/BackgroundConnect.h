#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "RemoteCore/Client/ClientContext.h"
#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// Connects without holding up any queue, then calls one of the two on the control queue. The connection is
/// not started, and ends if nobody keeps it.
void connectInBackground(const ClientContext& context, const std::string& host, std::uint16_t port,
                         std::function<void(std::shared_ptr<TCPConnection>)> onConnected,
                         std::function<void(const std::string&)> onFailed);

}  // namespace qel
