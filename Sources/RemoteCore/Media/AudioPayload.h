#pragma once

#include <bit>
#include <cstring>

#include "Platform/Bytes.h"
#include "Platform/SoundConverter.h"

/// A block of sound on the wire: all left samples, then all right ones, as little-endian floats.
namespace qel::audioPayload {

static_assert(std::endian::native == std::endian::little, "Samples are copied as they lie in memory.");

inline constexpr std::size_t bytesPerFrame = 2 * sizeof(float);

inline Bytes encode(const StereoPlanes& planes) {
  Bytes payload;
  payload.reserve(planes.left.size() * bytesPerFrame);
  for (const auto* plane : {&planes.left, &planes.right}) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plane->data());
    payload.insert(payload.end(), bytes, bytes + plane->size() * sizeof(float));
  }
  return payload;
}

/// The payload must hold `frames` frames.
inline float sample(ByteSpan payload, std::size_t frames, std::size_t channel, std::size_t frame) {
  float value;
  std::memcpy(&value, &payload[(channel * frames + frame) * sizeof value], sizeof value);
  return value;
}

}  // namespace qel::audioPayload
