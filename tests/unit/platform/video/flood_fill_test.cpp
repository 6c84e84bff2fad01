// The flood fill against a plain one that paints pixel by pixel, on random
// pictures: noise of every density, walls with gaps and comb shapes, in
// sizes from a single pixel up, from starting points anywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/video/drawing.h"

namespace kemt::pc {
namespace {

struct Picture {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;

  PixelSurface surface() { return {pixels, width, height}; }
};

// The fill as its rule says: every pixel not of the colour that four-way
// steps over such pixels reach from the start.
void referenceFill(Picture& picture, int x, int y, std::uint8_t colour) {
  const auto at = [&](int px, int py) -> std::uint8_t& {
    return picture.pixels[std::size_t(py) * std::size_t(picture.width) + std::size_t(px)];
  };
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || at(x, y) == colour) return;
  std::vector<std::pair<int, int>> open{{x, y}};
  at(x, y) = colour;
  while (!open.empty()) {
    const auto [px, py] = open.back();
    open.pop_back();
    const std::pair<int, int> neighbours[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height || at(nx, ny) == colour) continue;
      at(nx, ny) = colour;
      open.push_back({nx, ny});
    }
  }
}

enum class Shape { Noise, Walls, Comb };

// A picture of a few colours, so that the fill colour also stands in it.
Picture randomPicture(std::mt19937& random, int width, int height, Shape shape, int density) {
  Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool wall = false;
      switch (shape) {
        case Shape::Noise:
          wall = int(random() % 100) < density;
          break;
        case Shape::Walls:  // rows and columns of walls with a gap now and then
          wall = (x % 7 == 3 || y % 5 == 2) && int(random() % 100) >= density / 4;
          break;
        case Shape::Comb:  // teeth hanging from a top bar, with diagonal steps between them
          wall = (x % 2 == 1 && y > 0 && int(random() % 100) >= density / 10) || (x + y) % 11 == 0;
          break;
      }
      picture.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
          wall ? 4 : std::uint8_t(random() % 3);
    }
  }
  return picture;
}

TEST(FloodFill, PaintsWhatThePlainFillPaints) {
  std::mt19937 random(2024);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 40}, {40, 1}, {2, 2}, {9, 13}, {37, 23}, {64, 64}, {200, 150}};
  for (const auto& [width, height] : sizes) {
    for (const Shape shape : {Shape::Noise, Shape::Walls, Shape::Comb}) {
      for (const int density : {0, 20, 40, 45, 55, 70}) {
        for (int start = 0; start < 6; ++start) {
          Picture expected = randomPicture(random, width, height, shape, density);
          Picture actual = expected;
          const int x = int(random() % unsigned(width + 2)) - 1;  // now and then just off the picture
          const int y = int(random() % unsigned(height + 2)) - 1;
          const std::uint8_t colour = start % 2 == 0 ? 4 : std::uint8_t(random() % 5);
          referenceFill(expected, x, y, colour);
          floodFill(actual.surface(), x, y, colour);
          ASSERT_EQ(actual.pixels, expected.pixels)
              << width << " x " << height << ", shape " << int(shape) << ", density " << density << ", from "
              << x << "," << y << " in " << int(colour);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kemt::pc
