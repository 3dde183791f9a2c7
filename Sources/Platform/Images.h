#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Platform/Bytes.h"

namespace qel {

enum class ImageFormat { png, tiff };

/// Whether `convertImage` reads files of this media type: the common bitmap formats.
bool isBitmapType(std::string_view mediaType);

/// Encodes a bitmap file anew. Nothing when it is damaged, or too large to decode. Slow: not for the main
/// thread.
std::optional<Bytes> convertImage(ByteSpan file, ImageFormat format);

/// A PNG of one colour, given as 0xRRGGBB.
std::optional<Bytes> solidPNG(int width, int height, std::uint32_t color);

}  // namespace qel
