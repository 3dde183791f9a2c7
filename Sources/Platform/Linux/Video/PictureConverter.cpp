#include "Platform/Linux/Video/PictureConverter.h"

#include <libyuv.h>

#include <algorithm>

namespace qel {
namespace {

const libyuv::YuvConstants* constantsFor(ColorDescription color) {
  using enum ColorDescription::Matrix;
  switch (color.matrix) {
    case bt709: return color.fullRange ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants;
    case bt2020: return color.fullRange ? &libyuv::kYuvV2020Constants : &libyuv::kYuv2020Constants;
    case bt601: break;
  }
  return color.fullRange ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
}

/// Fills all of `yuv` from the top left of `bgra`.
void convertToYuv(const PixelBuffer& bgra, PixelBuffer& yuv) {
  libyuv::ARGBToJ420(bgra.plane(0), bgra.stride(0), yuv.plane(0), yuv.stride(0), yuv.plane(1), yuv.stride(1),
                     yuv.plane(2), yuv.stride(2), yuv.width(), yuv.height());
}

void convertToRGB(const PixelBuffer& yuv, ColorDescription color, std::uint8_t* pixels, int stride) {
  libyuv::I420ToARGBMatrix(yuv.plane(0), yuv.stride(0), yuv.plane(1), yuv.stride(1), yuv.plane(2),
                           yuv.stride(2), pixels, stride, constantsFor(color), yuv.width(), yuv.height());
}

/// An odd side has to lose a pixel before encoding. Cutting it off keeps sharp what scaling would blur.
bool isWithinOnePixel(PixelSize source, PixelSize target) {
  const auto isClose = [](int from, int to) { return from == to || from == to + 1; };
  return isClose(source.width, target.width) && isClose(source.height, target.height);
}

}  // namespace

PixelBufferRef PictureConverter::convert(const PixelBuffer& source, PixelSize size) {
  if (source.format() == PixelFormat::yuv420) return scaled(source, size);

  const bool scales = !isWithinOnePixel(source.size(), size);
  const auto yuv = scales ? unscaled_.take(source.size()) : results_.take(size);
  convertToYuv(source, *yuv);
  return scales ? scaled(*yuv, size) : yuv;
}

// Interpolating skips pixels beyond a factor of two, and libyuv's wider filter is slow and tints the picture.
// So a large reduction goes by halves.
PixelBufferRef PictureConverter::scaled(const PixelBuffer& yuv, PixelSize size, std::size_t step) {
  const PixelSize next{std::max(size.width, (yuv.width() + 1) / 2),
                       std::max(size.height, (yuv.height() + 1) / 2)};
  const auto result = (next == size ? results_ : halves_[step]).take(next);
  libyuv::I420Scale(yuv.plane(0), yuv.stride(0), yuv.plane(1), yuv.stride(1), yuv.plane(2), yuv.stride(2),
                    yuv.width(), yuv.height(), result->plane(0), result->stride(0), result->plane(1),
                    result->stride(1), result->plane(2), result->stride(2), next.width, next.height,
                    libyuv::kFilterBilinear);
  return next == size ? result : scaled(*result, size, step + 1);
}

std::uint32_t PixelBuffer::colorAt(int x, int y) const {
  std::uint8_t bgra[4];
  const auto sample = [&](int index, int column, int row) {
    return plane(index) + row * stride(index) + column;
  };
  if (format_ == PixelFormat::bgra) {
    std::copy_n(sample(0, 4 * x, y), 4, bgra);
  } else {
    libyuv::I420ToARGBMatrix(sample(0, x, y), 1, sample(1, x / 2, y / 2), 1, sample(2, x / 2, y / 2), 1, bgra,
                             4, constantsFor(color_), 1, 1);
  }
  return bgra[2] << 16 | bgra[1] << 8 | bgra[0];
}

void PixelBuffer::renderRGB(std::uint8_t* pixels, int rowBytes, PixelSize size) const {
  if (size.width <= 0 || size.height <= 0) return;
  if (format_ == PixelFormat::bgra) {
    libyuv::ARGBScale(plane(0), stride(0), width(), height(), pixels, rowBytes, size.width, size.height,
                      libyuv::kFilterBox);
  } else if (size == size_) {
    convertToRGB(*this, color_, pixels, rowBytes);
  } else {
    // Scaling comes first, while a pixel is a byte and a half rather than four.
    thread_local PictureConverter scaler;
    convertToRGB(*scaler.convert(*this, size), color_, pixels, rowBytes);
  }
}

}  // namespace qel
