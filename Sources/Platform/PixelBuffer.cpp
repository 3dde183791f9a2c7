#include "Platform/PixelBuffer.h"

#include <cstring>
#include <new>
#include <vector>

namespace qel {
namespace {

// Rows begin on a cache line, which suits the vector code of every library that reads them.
constexpr int rowAlignment = 64;

struct PlaneShape {
  int rowBytes = 0;
  int rows = 0;

  int stride() const { return (rowBytes + rowAlignment - 1) / rowAlignment * rowAlignment; }
  std::size_t byteCount() const { return static_cast<std::size_t>(stride()) * rows; }
};

std::vector<PlaneShape> planeShapes(PixelFormat format, PixelSize size) {
  if (format == PixelFormat::bgra) return {{4 * size.width, size.height}};
  const PlaneShape chroma{(size.width + 1) / 2, (size.height + 1) / 2};
  return {{size.width, size.height}, chroma, chroma};
}

}  // namespace

PixelBuffer::PixelBuffer(PixelFormat format, PixelSize size, ColorDescription color)
    : format_(format), size_(size), color_(color) {
  const auto shapes = planeShapes(format, size);
  std::size_t byteCount = rowAlignment;  // vector code may read a little past the last row
  for (const PlaneShape& shape : shapes) byteCount += shape.byteCount();

  static constexpr std::align_val_t alignment{rowAlignment};
  owner_ = std::shared_ptr<void>(::operator new(byteCount, alignment),
                                 [](void* memory) { ::operator delete(memory, alignment); });
  auto* next = static_cast<std::uint8_t*>(owner_.get());
  for (std::size_t index = 0; index < shapes.size(); ++index) {
    planes_[index] = {next, shapes[index].stride()};
    next += shapes[index].byteCount();
  }
}

PixelBuffer::PixelBuffer(PixelFormat format, PixelSize size, ColorDescription color, Planes planes,
                         std::shared_ptr<void> owner)
    : format_(format), size_(size), color_(color), planes_(planes), owner_(std::move(owner)) {}

bool PixelBuffer::hasSamePixelsAs(const PixelBuffer& other) const {
  if (format_ != other.format_ || size_ != other.size_) return false;
  int index = 0;
  for (const PlaneShape& shape : planeShapes(format_, size_)) {
    for (int row = 0; row < shape.rows; ++row) {
      if (std::memcmp(plane(index) + row * stride(index), other.plane(index) + row * other.stride(index),
                      shape.rowBytes) != 0)
        return false;
    }
    ++index;
  }
  return true;
}

}  // namespace qel
