#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Linux/XConnection.h"

namespace qel::test {

/// A window to paint on, exactly where it was asked for and above all others. To the capture it is another
/// program's, unless it is told to be ours. Colours are 0xRRGGBB; each call returns once the server has
/// drawn.
class Canvas {
 public:
  enum class Owner { anotherProgram, thisProgram };

  Canvas(int x, int y, int width, int height, std::uint32_t color, Owner owner = Owner::anotherProgram);

  void fill(std::uint32_t color);
  void fill(int x, int y, int width, int height, std::uint32_t color);
  void moveTo(int x, int y);

 private:
  std::unique_ptr<XConnection> connection_;
  unsigned long window_;
};

/// Whether two colours differ by no more than conversion and compression explain.
bool isNear(std::uint32_t color, std::uint32_t expected, int tolerance = 8);

}  // namespace qel::test
