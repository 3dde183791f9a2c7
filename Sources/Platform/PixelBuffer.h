#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qel {

struct PixelSize {
  int width = 0;
  int height = 0;

  bool operator==(const PixelSize&) const = default;
};

enum class PixelFormat {
  /// One plane of the bytes blue, green, red, alpha.
  bgra,
  /// Three planes of 8 bits: luma, then Cb and Cr at half the width and height.
  yuv420,
};

/// How the samples of a yuv420 picture stand for colours. The default is what we capture and encode.
struct ColorDescription {
  enum class Matrix { bt601, bt709, bt2020 };

  Matrix matrix = Matrix::bt601;
  bool fullRange = true;
};

/// A picture in memory. Only its maker writes to it: it is handed on as a `PixelBufferRef`, which any thread
/// may read and keep for as long as it likes.
class PixelBuffer {
 public:
  struct Plane {
    std::uint8_t* data = nullptr;
    int stride = 0;
  };
  using Planes = std::array<Plane, 3>;

  /// With memory of its own, not yet filled.
  PixelBuffer(PixelFormat format, PixelSize size, ColorDescription color = {});
  /// Over somebody else's memory, which `owner` keeps alive.
  PixelBuffer(PixelFormat format, PixelSize size, ColorDescription color, Planes planes,
              std::shared_ptr<void> owner);
  PixelBuffer(const PixelBuffer&) = delete;

  PixelFormat format() const { return format_; }
  PixelSize size() const { return size_; }
  int width() const { return size_.width; }
  int height() const { return size_.height; }
  ColorDescription color() const { return color_; }
  const std::uint8_t* plane(int index) const { return planes_[index].data; }
  std::uint8_t* plane(int index) { return planes_[index].data; }
  int stride(int index) const { return planes_[index].stride; }

  bool hasSamePixelsAs(const PixelBuffer& other) const;

  /// The colour at one place, as 0xRRGGBB.
  std::uint32_t colorAt(int x, int y) const;

  /// Fills the caller's memory with the picture, smoothly scaled to `size`, as 32-bit pixels 0xFFRRGGBB.
  /// `stride` is in bytes.
  void renderRGB(std::uint8_t* pixels, int stride, PixelSize size) const;

 private:
  PixelFormat format_;
  PixelSize size_;
  ColorDescription color_;
  Planes planes_;
  std::shared_ptr<void> owner_;
};

using PixelBufferRef = std::shared_ptr<const PixelBuffer>;

}  // namespace qel
