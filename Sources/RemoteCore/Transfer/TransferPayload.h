#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Bytes.h"

/// The payloads of the four file messages. A cancel has the layout of an end.
namespace qel::TransferPayload {

inline constexpr std::size_t maxNameBytes = 1024;
inline constexpr std::size_t maxChunkBytes = 128 << 10;
inline constexpr std::uint64_t maxFileBytes = std::uint64_t{8} << 30;

struct Begin {
  std::uint32_t id = 0;
  std::string name;
  std::uint64_t size = 0;
};

struct Chunk {
  std::uint32_t id = 0;
  /// Points into the payload.
  ByteSpan data;
};

Bytes begin(std::uint32_t id, std::string_view name, std::uint64_t size);
std::optional<Begin> decodeBegin(ByteSpan payload);

Bytes chunk(std::uint32_t id, ByteSpan data);
std::optional<Chunk> decodeChunk(ByteSpan payload);

Bytes end(std::uint32_t id);
std::optional<std::uint32_t> id(ByteSpan payload);

}  // namespace qel::TransferPayload
