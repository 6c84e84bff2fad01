// A band of rows scrolled up by every distance, against moving the rows one
// by one: the rows below the band stay, the freed rows take the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/video/drawing.h"

namespace kemt::pc {
namespace {

TEST(PlatformScrollBand, EveryDistanceMovesTheRowsAsOneByOne) {
  constexpr int WIDTH = 5, HEIGHT = 9;
  constexpr std::uint8_t BACKGROUND = 200;
  for (int linesUsed = -1; linesUsed <= HEIGHT + 1; ++linesUsed) {
    for (int linesMoved = -1; linesMoved <= HEIGHT + 1; ++linesMoved) {
      std::vector<std::uint8_t> bytes(std::size_t(WIDTH * HEIGHT));
      for (std::size_t index = 0; index < bytes.size(); ++index) bytes[index] = std::uint8_t(index);
      std::vector<std::uint8_t> expected = bytes;
      const int used = std::clamp(linesUsed, 0, HEIGHT);
      const int moved = std::clamp(linesMoved, 0, used);
      for (int row = 0; row < used; ++row) {
        for (int column = 0; column < WIDTH; ++column) {
          expected[std::size_t(row * WIDTH + column)] =
              row + moved < used ? bytes[std::size_t((row + moved) * WIDTH + column)] : BACKGROUND;
        }
      }
      scrollBandUp({bytes, WIDTH, HEIGHT}, linesUsed, linesMoved, BACKGROUND);
      ASSERT_EQ(bytes, expected) << linesUsed << " rows used, " << linesMoved << " moved";
    }
  }
}

}  // namespace
}  // namespace kemt::pc
