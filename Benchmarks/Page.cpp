#include "Page.h"

#include <algorithm>
#include <bitset>
#include <random>
#include <vector>

namespace qel::bench {
namespace {

constexpr PixelSize cell{9, 20};
constexpr PixelSize letter{6, 14};
constexpr int rowsPerFrame = 7;
/// After this many lines the text repeats, so that scrolling can start over without a jump.
constexpr int lineCount = 120;
constexpr int period = lineCount * cell.height;
constexpr std::uint32_t paper = 0xffffffff, ink = 0xff202020;

using Letter = std::bitset<letter.width * letter.height>;

/// Random specks, a quarter of them inked: harder on a codec than any real font. Some letters are blanks.
std::vector<Letter> makeAlphabet(std::mt19937& random) {
  std::vector<Letter> alphabet(72);
  for (std::size_t index = 0; index < 60; ++index) {
    for (std::size_t dot = 0; dot < Letter().size(); ++dot) alphabet[index][dot] = random() % 4 == 0;
  }
  return alphabet;
}

}  // namespace

Page::Page(PixelSize screen)
    : screen_(screen), pixels_(PixelFormat::bgra, {screen.width, period + screen.height}) {
  std::mt19937 random;
  const auto alphabet = makeAlphabet(random);
  const int columns = screen.width / cell.width + 1;
  std::vector<const Letter*> text(columns * lineCount);
  std::ranges::generate(text, [&] { return &alphabet[random() % alphabet.size()]; });

  for (int y = 0; y < pixels_.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels_.plane(0) + y * pixels_.stride(0));
    for (int x = 0; x < screen.width; ++x) {
      const Letter& dots = *text[y % period / cell.height * columns + x / cell.width];
      const int across = x % cell.width, down = y % cell.height;
      row[x] =
          across < letter.width && down < letter.height && dots[down * letter.width + across] ? ink : paper;
    }
  }
}

int Page::topRow(int frame) const {
  return frame * rowsPerFrame % period;
}

PixelBufferRef Page::view(int frame) {
  const PixelBuffer::Plane plane{pixels_.plane(0) + topRow(frame) * pixels_.stride(0), pixels_.stride(0)};
  return std::make_shared<PixelBuffer>(PixelFormat::bgra, screen_, ColorDescription{},
                                       PixelBuffer::Planes{plane}, nullptr);
}

}  // namespace qel::bench
