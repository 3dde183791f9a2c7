#include "RemoteCore/Wire/Datagrams.h"

namespace qel {

bool ChunkSet::add(std::size_t index, ByteSpan chunk) {
  if (index >= chunkCount_) return false;
  if (chunks_.try_emplace(index, chunk.begin(), chunk.end()).second) bytes_ += chunk.size();
  return true;
}

Bytes ChunkSet::join() const {
  Bytes payload;
  payload.reserve(bytes_);
  for (const auto& [index, chunk] : chunks_) payload.insert(payload.end(), chunk.begin(), chunk.end());
  return payload;
}

}  // namespace qel
