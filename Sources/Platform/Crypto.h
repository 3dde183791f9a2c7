#pragma once

#include "Platform/Bytes.h"

namespace qel {

Bytes hmacSHA256(ByteSpan key, ByteSpan message);

/// Always fills the buffer, and always from a source fit for secrets.
void fillWithSecureRandom(std::span<std::uint8_t> buffer);

}  // namespace qel
