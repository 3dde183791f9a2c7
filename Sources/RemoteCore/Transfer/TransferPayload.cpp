#include "RemoteCore/Transfer/TransferPayload.h"

#include "RemoteCore/Wire/ByteIO.h"

namespace qel::TransferPayload {

Bytes begin(std::uint32_t id, std::string_view name, std::uint64_t size) {
  return ByteWriter().u32(id).string(name).u64(size).take();
}

std::optional<Begin> decodeBegin(ByteSpan payload) {
  ByteReader reader(payload);
  const auto id = reader.u32();
  auto name = reader.string(maxNameBytes);
  const auto size = reader.u64();
  if (!id || !name || !size) return std::nullopt;
  return Begin{*id, std::move(*name), *size};
}

Bytes chunk(std::uint32_t id, ByteSpan data) {
  return ByteWriter(sizeof id + data.size()).u32(id).raw(data).take();
}

std::optional<Chunk> decodeChunk(ByteSpan payload) {
  const auto transfer = id(payload);
  if (!transfer) return std::nullopt;
  return Chunk{*transfer, payload.subspan(sizeof *transfer)};
}

Bytes end(std::uint32_t id) {
  return chunk(id, {});
}

std::optional<std::uint32_t> id(ByteSpan payload) {
  return ByteReader(payload).u32();
}

}  // namespace qel::TransferPayload
