#pragma once

#include <algorithm>

#include "Platform/PixelBuffer.h"

namespace qel {

/// A rectangle of the root window, in pixels.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  PixelSize size() const { return {width, height}; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool overlaps(const Area& other) const { return !clippedTo(other).isEmpty(); }
  bool contains(const Area& other) const { return other.clippedTo(*this) == other; }

  Area clippedTo(const Area& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    return {left, top, std::min(x + width, other.x + other.width) - left,
            std::min(y + height, other.y + other.height) - top};
  }

  /// The smallest area that holds both.
  Area joinedWith(const Area& other) const {
    if (isEmpty()) return other;
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    return {left, top, std::max(x + width, other.x + other.width) - left,
            std::max(y + height, other.y + other.height) - top};
  }

  bool operator==(const Area&) const = default;
};

}  // namespace qel
