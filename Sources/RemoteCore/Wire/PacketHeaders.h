#pragma once

#include <optional>
#include <utility>

#include "Platform/Bytes.h"

// `decode` gives a header and a view of the payload behind it. It checks only size, magic and version.
namespace qel {

struct VideoPacketHeader {
  static constexpr std::uint32_t magic = 0x51454C56;  // QELV
  static constexpr std::size_t size = 30;

  bool keyframe = false;
  std::uint32_t frameID = 0;
  std::uint64_t ptsMicros = 0;
  std::uint16_t chunkIndex = 0;
  std::uint16_t chunkCount = 0;
  std::uint64_t token = 0;

  void write(std::span<std::uint8_t, size> into) const;
  Bytes encode() const;
  static std::optional<std::pair<VideoPacketHeader, ByteSpan>> decode(ByteSpan datagram);

  bool operator==(const VideoPacketHeader&) const = default;
};

struct AudioPacketHeader {
  static constexpr std::uint32_t magic = 0x51454C41;  // QELA
  static constexpr std::size_t size = 26;

  std::uint32_t seq = 0;
  std::uint32_t frames = 0;
  std::uint16_t chunkIndex = 0;
  std::uint16_t chunkCount = 0;
  std::uint64_t token = 0;

  void write(std::span<std::uint8_t, size> into) const;
  Bytes encode() const;
  static std::optional<std::pair<AudioPacketHeader, ByteSpan>> decode(ByteSpan datagram);

  bool operator==(const AudioPacketHeader&) const = default;
};

}  // namespace qel
