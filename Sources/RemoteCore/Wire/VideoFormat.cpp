/*
 * Packs a video format as a codec byte, width, height, a count byte and that many parameter sets
 * as blobs, and unpacks it again with limits on the count and on each set.
 */
#include "RemoteCore/Wire/VideoFormat.h"

#include "RemoteCore/Wire/ByteIO.h"

namespace qel {
namespace {

constexpr std::size_t maxParameterSets = 7;
constexpr std::size_t maxParameterSetLength = 4096;

}  // namespace

Bytes VideoFormat::encodePayload() const {
  ByteWriter writer;
  writer.u8(static_cast<std::uint8_t>(codec));
  writer.u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height));
  writer.u8(static_cast<std::uint8_t>(parameterSets.size()));
  for (const auto& set : parameterSets) writer.blob(set, maxParameterSetLength);
  return writer.take();
}

std::optional<VideoFormat> VideoFormat::decodePayload(ByteSpan payload) {
  ByteReader reader(payload);
  VideoFormat format{static_cast<VideoCodec>(reader.u8().value_or(0)), reader.u32().value_or(0),
                     reader.u32().value_or(0)};
  const std::size_t count = reader.u8().value_or(0);
  // A missing codec byte reads as 0, which is neither codec.
  if (format.codec != VideoCodec::h264 && format.codec != VideoCodec::hevc) return std::nullopt;
  if (count < 1 || count > maxParameterSets) return std::nullopt;
  // A set that can't be read is added empty, so the loop still ends after `count` rounds, and the
  // error test then rejects the whole format.
  while (format.parameterSets.size() < count) {
    format.parameterSets.push_back(reader.blob(maxParameterSetLength).value_or(Bytes()));
  }
  if (reader.error()) return std::nullopt;
  return format;
}

}  // namespace qel
