#include "Platform/Images.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>

namespace qel {
namespace {

struct BitmapType {
  const char* mediaType;
  const char* qtFormat;
};

// PNG, then the others from best to worst. Only these decoders ever see the data, whatever other plug-ins the
// desktop has installed.
constexpr std::array<BitmapType, 6> bitmapTypes{{{"image/png", "png"},
                                                 {"image/tiff", "tiff"},
                                                 {"image/bmp", "bmp"},
                                                 {"image/jpeg", "jpeg"},
                                                 {"image/webp", "webp"},
                                                 {"image/gif", "gif"}}};

/// Qt refuses images of more than 256 MiB, so a small file can't claim all our memory.
QImage decode(ByteSpan file) {
  auto data = QByteArray::fromRawData(asText(file).data(), std::ssize(file));
  for (const auto& type : bitmapTypes) {
    QBuffer buffer(&data);
    QImageReader reader(&buffer, type.qtFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    if (reader.canRead()) return reader.read();
  }
  return {};
}

std::optional<Bytes> encode(const QImage& image, ImageFormat format) {
  QBuffer buffer;
  if (image.isNull() || !image.save(&buffer, format == ImageFormat::png ? "png" : "tiff"))
    return std::nullopt;
  return Bytes(buffer.data().begin(), buffer.data().end());
}

}  // namespace

std::optional<std::string> preferredBitmapType(const std::vector<std::string>& offered) {
  for (const auto& type : std::span(bitmapTypes).subspan(1)) {
    if (std::ranges::count(offered, type.mediaType) > 0) return type.mediaType;
  }
  return std::nullopt;
}

std::optional<Bytes> convertImage(ByteSpan file, ImageFormat format) {
  return encode(decode(file), format);
}

std::optional<Bytes> solidPNG(int width, int height, std::uint32_t color) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  return encode(image, ImageFormat::png);
}

}  // namespace qel
