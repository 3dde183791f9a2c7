#pragma once

#include <string>

#include "Platform/Bytes.h"

namespace qel::Auth {

constexpr std::uint16_t currentProtocolVersion = 2;
constexpr std::size_t digestSize = 32;

Bytes hmac(std::string_view password, ByteSpan salt);
/// Shows the controller that the host knows the code too, and ties the tokens to this handshake.
Bytes hostProof(std::string_view password, ByteSpan salt, std::span<const std::uint64_t> tokens);
bool constantTimeEqual(ByteSpan a, ByteSpan b);

Bytes randomBytes(std::size_t count);
std::uint64_t randomToken();
/// A new connection code: five groups of five characters, 125 bits.
std::string randomPassword();

}  // namespace qel::Auth
