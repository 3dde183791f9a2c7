#pragma once

#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Transport/TCPConnection.h"

namespace qel::TCPClient {

/// Blocks while the name is resolved, and for up to `timeout` for each of its addresses. The connection is
/// not started. Throws SocketError, with a text that tells the user what to check.
std::shared_ptr<TCPConnection> connect(const std::string& host, std::uint16_t port, Duration timeout);

}  // namespace qel::TCPClient
