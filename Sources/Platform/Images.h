#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bytes.h"

namespace qel {

enum class ImageFormat { png, tiff };

/// Of these media types, the best one besides PNG that `convertImage` reads: TIFF, or another common bitmap.
std::optional<std::string> preferredBitmapType(const std::vector<std::string>& offered);

/// Encodes a bitmap file anew. Nothing when it is damaged, or too large to decode. Slow: not for the main
/// thread.
std::optional<Bytes> convertImage(ByteSpan file, ImageFormat format);

/// A PNG of one colour, given as 0xRRGGBB.
std::optional<Bytes> solidPNG(int width, int height, std::uint32_t color);

}  // namespace qel
