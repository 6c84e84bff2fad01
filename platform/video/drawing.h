#pragma once
// The graphics library's drawing on a picture of one byte (palette index)
// per pixel, rows top to bottom without gaps. Everything is clipped to the
// picture: nothing outside it is ever touched.
#include <cstdint>
#include <span>

namespace kemt::pc {

struct PixelSurface {
  std::span<std::uint8_t> pixels;  // widthPixels × heightPixels bytes
  int widthPixels = 0;
  int heightPixels = 0;

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < widthPixels && y < heightPixels; }
  std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(widthPixels) + std::size_t(x)]; }
};

// Sets one pixel; a point off the picture is ignored.
void plotPixel(PixelSurface surface, int x, int y, std::uint8_t colour);

// Draws the Bresenham line between two points, both ends included: along
// the longer axis every pixel gets the nearest pixel of the other axis, a
// tie going to the larger coordinate. The same pixels are set whichever end
// comes first, and only the visible part is walked, so far-off ends cost nothing.
void drawLine(PixelSurface surface, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Fills the box between two corners given in any order, edges included.
void fillBox(PixelSurface surface, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Paints from a point outwards over every pixel that is not already the
// colour, bounded by pixels of the colour (four neighbours: it does not
// leak through a diagonal step). Works run by run with an explicit list of
// row parts still to look at, so its cost follows the area it paints: each
// pixel is looked at a few times at most, and there is no recursion. A start
// off the picture or on a pixel of the colour changes nothing.
void floodFill(PixelSurface surface, int x, int y, std::uint8_t colour);

// Draws one character cell at (left, top): 8 pixels wide, one byte of
// glyph per row, set bits in the foreground colour and clear bits in the background.
void drawGlyph(PixelSurface surface, int left, int top, const std::uint8_t* glyphRows, int cellHeightPixels,
               std::uint8_t foreground, std::uint8_t background);

// Moves the top linesUsed rows up by linesMoved rows and fills the rows
// freed at the bottom of that band with the background.
void scrollBandUp(PixelSurface surface, int linesUsed, int linesMoved, std::uint8_t background);

}  // namespace kemt::pc
