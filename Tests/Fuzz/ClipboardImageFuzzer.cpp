// An image from the peer's clipboard is decoded here, to be offered in a second type. Input: the image.

#include "Fuzz/Harness.h"
#include "Platform/Images.h"

namespace qel::fuzz {
namespace {

std::uint32_t crc32(ByteSpan bytes) {
  std::uint32_t crc = ~0u;
  for (const auto byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return ~crc;
}

/// Without this, any change to a PNG would be refused before it is looked at.
Bytes withChecksumsMended(ByteSpan input) {
  auto image = toBytes(input);
  if (!asText(input).starts_with("\x89PNG")) return image;
  for (std::size_t chunk = 8; chunk + 12 <= image.size();) {
    const std::size_t length = loadBigEndian<std::uint32_t>(&image[chunk]);
    if (length > image.size() - chunk - 12) break;
    storeBigEndian(&image[chunk + 8 + length], crc32(input.subspan(chunk + 4, length + 4)));
    chunk += length + 12;
  }
  return image;
}

}  // namespace

std::vector<Bytes> seeds() {
  const auto png = solidPNG(16, 16, 0x30B0C7).value();
  return {png, convertImage(png, ImageFormat::tiff).value()};
}

void run(ByteSpan input) {
  const auto tiff = convertImage(withChecksumsMended(input), ImageFormat::tiff);
  require(!tiff || asText(*tiff).starts_with("II*") || asText(*tiff).starts_with("MM"),
          "the result is a TIFF");
}

}  // namespace qel::fuzz
