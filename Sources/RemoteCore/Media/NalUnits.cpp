/*
 * Translates between start codes and length prefixes. Splitting yields views into the input, which
 * must outlive them; joining copies the units into one new buffer with a prefix before each. Both
 * splitters leave out empty units, so their results can go straight to `kindOf`, which reads the
 * first byte.
 */
#include "RemoteCore/Media/NalUnits.h"

#include <array>

namespace qel::nal {
namespace {

constexpr std::size_t prefixSize = 4;
using Prefix = std::array<std::uint8_t, prefixSize>;
constexpr std::array<std::uint8_t, 3> startCode{0, 0, 1};

/// The offset of the first start code, or the size. Looks for its last byte, which is rare and quickly found.
std::size_t findStartCode(ByteSpan bytes) {
  const std::string_view text = asText(bytes);
  // Begins at 2 because two zeros must fit in front. In 5 0 0 1 7 the 1 is at 3, so the result is
  // 1.
  for (auto one = text.find('\1', 2); one != text.npos; one = text.find('\1', one + 1)) {
    if (text[one - 1] == 0 && text[one - 2] == 0) return one - 2;
  }
  return bytes.size();
}

Bytes join(const std::vector<ByteSpan>& units, Prefix (*prefixFor)(std::size_t unitSize)) {
  std::size_t size = 0;
  for (const ByteSpan unit : units) size += prefixSize + unit.size();
  Bytes joined;
  // The padding is spare capacity past the data and isn't counted in the size.
  joined.reserve(size + Decompressor::padding);
  for (const ByteSpan unit : units) {
    for (const std::uint8_t byte : prefixFor(unit.size())) joined.push_back(byte);
    joined.insert(joined.end(), unit.begin(), unit.end());
  }
  return joined;
}

}  // namespace

Compression compressionOf(VideoCodec codec) {
  return codec == VideoCodec::hevc ? Compression::hevc : Compression::h264;
}

Kind kindOf(VideoCodec codec, ByteSpan unit) {
  const bool isHEVC = codec == VideoCodec::hevc;
  // HEVC has the type in bits 1 to 6, H.264 in the low five: 0x42 gives 33, and 0x67 gives 7.
  const int type = isHEVC ? unit[0] >> 1 & 0x3f : unit[0] & 0x1f;
  if (isHEVC && type == 32) return Kind::videoParameters;
  if (type == (isHEVC ? 33 : 7)) return Kind::sequenceParameters;
  if (type == (isHEVC ? 34 : 8)) return Kind::pictureParameters;
  return Kind::other;
}

std::vector<ByteSpan> splitAtStartCodes(ByteSpan stream) {
  std::vector<ByteSpan> units;
  // Bytes ahead of the first start code are dropped. Without a start code nothing is left, and the
  // result is empty.
  stream = stream.subspan(findStartCode(stream));
  while (!stream.empty()) {
    stream = stream.subspan(startCode.size());
    // After the first code in 0 0 1 9 8 0 0 0 1 7, this takes 9 8 0, and the trimming below leaves
    // 9 8.
    ByteSpan unit = stream.first(findStartCode(stream));
    stream = stream.subspan(unit.size());
    // No unit ends in a zero: those belong to the next start code.
    while (!unit.empty() && unit.back() == 0) unit = unit.first(unit.size() - 1);
    if (!unit.empty()) units.push_back(unit);
  }
  return units;
}

std::optional<std::vector<ByteSpan>> splitAtLengths(ByteSpan frame) {
  std::vector<ByteSpan> units;
  while (!frame.empty()) {
    if (frame.size() < prefixSize) return std::nullopt;
    std::size_t length = 0;
    // The highest byte comes first: 0 0 1 2 gives 258.
    for (const std::uint8_t byte : frame.first(prefixSize)) length = length << 8 | byte;
    frame = frame.subspan(prefixSize);
    // Compared with what remains after the prefix, so no unit reaches past the frame.
    if (length > frame.size()) return std::nullopt;
    if (length > 0) units.push_back(frame.first(length));
    frame = frame.subspan(length);
  }
  return units;
}

Bytes joinWithLengths(const std::vector<ByteSpan>& units) {
  return join(units, [](std::size_t size) {
    const auto byte = [size](int shift) { return static_cast<std::uint8_t>(size >> shift); };
    return Prefix{byte(24), byte(16), byte(8), byte(0)};
  });
}

std::optional<Bytes> joinWithStartCodes(const std::vector<ByteSpan>& units) {
  for (const ByteSpan unit : units) {
    // `findStartCode` gives the size when it finds nothing. One bad unit refuses the whole list.
    if (findStartCode(unit) != unit.size()) return std::nullopt;
  }
  return join(units, [](std::size_t) { return Prefix{0, 0, 0, 1}; });
}

}  // namespace qel::nal
