#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>

#include "Platform/Clock.h"
#include "Platform/Descriptor.h"

/// The system calls that the TCP and UDP classes share.
namespace qel::Socket {

/// An IPv4 socket, non-blocking and closed on exec. Invalid, with errno set, on failure.
Descriptor open(int type);
void setOption(const Descriptor& socket, int level, int name, int value);
void applyTCPOptions(const Descriptor& socket);

/// Binds to every interface and returns the port that was bound. Throws SocketError, naming the port behind
/// `protocolLabel`.
std::uint16_t bindToPort(const Descriptor& socket, std::uint16_t port, const std::string& protocolLabel);

std::optional<std::string> dottedText(const sockaddr_in& address);

/// False when the deadline passes first.
bool waitWritable(const Descriptor& socket, Instant deadline);

/// Closing a socket with unread input resets it, which can cost the peer what we wrote last. This ends our
/// side, and discards input for a short while until the peer has ended its own.
void closeGracefully(Descriptor socket);

}  // namespace qel::Socket
