// A character cell drawn at every place around a small surface, against a
// plain drawing pixel by pixel: the cell is cut at each edge and nothing
// outside the surface is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/video/drawing.h"

namespace kemt::pc {
namespace {

TEST(PlatformGlyph, CellIsCutAtEveryEdgeAsPixelByPixel) {
  constexpr int WIDTH = 13, HEIGHT = 11, CELL_HEIGHT = 6;
  constexpr std::uint8_t ROWS[CELL_HEIGHT] = {0x81, 0x42, 0xFF, 0x00, 0x3C, 0xA5};
  constexpr std::uint8_t FOREGROUND = 9, BACKGROUND = 2, UNTOUCHED = 7;
  for (int top = -CELL_HEIGHT - 1; top <= HEIGHT + 1; ++top) {
    for (int left = -9; left <= WIDTH + 1; ++left) {
      // One guard row above and below the surface shows any write outside it.
      std::vector<std::uint8_t> bytes(std::size_t(WIDTH * (HEIGHT + 2)), UNTOUCHED);
      drawGlyph({std::span(bytes).subspan(WIDTH, std::size_t(WIDTH * HEIGHT)), WIDTH, HEIGHT}, left, top, ROWS,
                CELL_HEIGHT, FOREGROUND, BACKGROUND);
      std::vector<std::uint8_t> expected(bytes.size(), UNTOUCHED);
      for (int row = 0; row < CELL_HEIGHT; ++row) {
        for (int column = 0; column < 8; ++column) {
          const int x = left + column, y = top + row;
          if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) continue;
          expected[std::size_t((y + 1) * WIDTH + x)] = (ROWS[row] & (0x80 >> column)) ? FOREGROUND : BACKGROUND;
        }
      }
      ASSERT_EQ(bytes, expected) << "cell at " << left << ", " << top;
    }
  }
}

}  // namespace
}  // namespace kemt::pc
