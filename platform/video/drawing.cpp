#include "platform/video/drawing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace kemt::pc {
namespace {

constexpr int GLYPH_WIDTH_PIXELS = 8;

// A glyph row's eight pixels as bytes in memory order, 0xFF where the row
// has ink: the leftmost pixel is the row's highest bit.
constexpr std::uint64_t glyphInkMaskOf(std::uint8_t bits) {
  std::uint64_t mask = 0;
  for (int column = 0; column < GLYPH_WIDTH_PIXELS; ++column) {
    const int byteShift = std::endian::native == std::endian::little ? column : GLYPH_WIDTH_PIXELS - 1 - column;
    if (bits & (0x80 >> column)) mask |= std::uint64_t{0xFF} << (8 * byteShift);
  }
  return mask;
}

constexpr auto GLYPH_INK_MASKS = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) masks[std::size_t(bits)] = glyphInkMaskOf(std::uint8_t(bits));
  return masks;
}();

// a ÷ b rounded towards minus infinity, for b > 0.
std::int64_t floorDivide(std::int64_t dividend, std::int64_t divisor) {
  const std::int64_t quotient = dividend / divisor;
  return (dividend % divisor != 0 && dividend < 0) ? quotient - 1 : quotient;
}

// The offset along the shorter axis at step `step` of `steps`, for a line
// that moves `shortDelta` along it: the nearest whole offset, halves upwards.
std::int64_t shortAxisOffset(std::int64_t step, std::int64_t steps, std::int64_t shortDelta) {
  return floorDivide(2 * step * shortDelta + steps, 2 * steps);
}

// A part of a row for the flood fill to look at: the columns left to right
// of row y, the row before it (y - direction) painted over all of them.
struct Span {
  int left;
  int right;
  int y;
  int direction;
};

// The first column from `from` up to `end` (excluded) whose pixel is of the
// colour; `end` when there is none.
int firstOfColour(const std::uint8_t* row, int from, int end, std::uint8_t colour) {
  if (from >= end) return end;
  const void* const found = std::memchr(row + from, colour, std::size_t(end - from));
  return found ? int(static_cast<const std::uint8_t*>(found) - row) : end;
}

// The first column from `from` up to `end` (excluded) whose pixel is not of
// the colour, eight pixels at a time; one at or past `end` when there is none.
int firstNotOfColour(const std::uint8_t* row, int from, int end, std::uint8_t colour) {
  const std::uint64_t allOfColour = 0x0101010101010101ull * colour;
  int at = from;
  for (; at + 8 <= end; at += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, row + at, sizeof eight);
    if (eight != allOfColour) break;
  }
  while (at < end && row[at] == colour) ++at;
  return at;
}

}  // namespace

void plotPixel(PixelSurface surface, int x, int y, std::uint8_t colour) {
  if (surface.contains(x, y)) surface.at(x, y) = colour;
}

void drawLine(PixelSurface surface, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const std::int64_t deltaX = std::int64_t(x2) - x1;
  const std::int64_t deltaY = std::int64_t(y2) - y1;
  const bool alongX = std::llabs(deltaX) >= std::llabs(deltaY);
  // Walk the longer axis upwards from the end with the smaller coordinate on it.
  std::int64_t longStart = alongX ? x1 : y1;
  std::int64_t shortStart = alongX ? y1 : x1;
  std::int64_t longDelta = alongX ? deltaX : deltaY;
  std::int64_t shortDelta = alongX ? deltaY : deltaX;
  if (longDelta < 0) {
    longStart += longDelta;
    shortStart += shortDelta;
    longDelta = -longDelta;
    shortDelta = -shortDelta;
  }
  if (longDelta == 0) {
    plotPixel(surface, x1, y1, colour);
    return;
  }
  const std::int64_t longLimit = alongX ? surface.widthPixels : surface.heightPixels;
  const std::int64_t shortLimit = alongX ? surface.heightPixels : surface.widthPixels;
  const std::int64_t firstStep = std::max<std::int64_t>(0, -longStart);
  const std::int64_t lastStep = std::min<std::int64_t>(longDelta, longLimit - 1 - longStart);
  for (std::int64_t step = firstStep; step <= lastStep; ++step) {
    const std::int64_t shortCoordinate = shortStart + shortAxisOffset(step, longDelta, shortDelta);
    if (shortCoordinate < 0 || shortCoordinate >= shortLimit) continue;
    const int longCoordinate = int(longStart + step);
    if (alongX) {
      surface.at(longCoordinate, int(shortCoordinate)) = colour;
    } else {
      surface.at(int(shortCoordinate), longCoordinate) = colour;
    }
  }
}

void fillBox(PixelSurface surface, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), surface.widthPixels - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), surface.heightPixels - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::memset(&surface.at(left, y), colour, std::size_t(right - left + 1));
  }
}

void floodFill(PixelSurface surface, int x, int y, std::uint8_t colour) {
  if (!surface.contains(x, y) || surface.at(x, y) == colour) return;
  const int width = surface.widthPixels;
  // Paints the run of unpainted pixels that the point lies in; its ends, the last one excluded.
  const auto paintRun = [&](std::uint8_t* row, int from) {
    int left = from;
    while (left > 0 && row[left - 1] != colour) --left;
    const int end = firstOfColour(row, from, width, colour);
    std::memset(row + left, colour, std::size_t(end - left));
    return std::pair{left, end};
  };
  std::vector<Span> spans;
  spans.reserve(std::size_t(2 * surface.heightPixels));
  const auto [left, end] = paintRun(&surface.at(0, y), x);
  spans.push_back({left, end - 1, y + 1, 1});
  spans.push_back({left, end - 1, y - 1, -1});
  while (!spans.empty()) {
    const Span span = spans.back();
    spans.pop_back();
    if (span.y < 0 || span.y >= surface.heightPixels) continue;
    std::uint8_t* const row = &surface.at(0, span.y);
    // Every unpainted run of this row that the span touches: painted whole,
    // followed onwards, and back where it reaches past the span.
    int at = firstNotOfColour(row, span.left, span.right + 1, colour);
    while (at <= span.right) {
      const auto [runLeft, runEnd] = paintRun(row, at);
      spans.push_back({runLeft, runEnd - 1, span.y + span.direction, span.direction});
      if (runLeft < span.left) spans.push_back({runLeft, span.left - 1, span.y - span.direction, -span.direction});
      if (runEnd - 1 > span.right) {
        spans.push_back({span.right + 1, runEnd - 1, span.y - span.direction, -span.direction});
      }
      at = firstNotOfColour(row, runEnd, span.right + 1, colour);
    }
  }
}

void drawGlyph(PixelSurface surface, int left, int top, const std::uint8_t* glyphRows, int cellHeightPixels,
               std::uint8_t foreground, std::uint8_t background) {
  // The rows and columns of the cell that lie on the surface, worked out once for the whole cell.
  const int firstRow = std::max(0, -top);
  const int endRow = std::min(cellHeightPixels, surface.heightPixels - top);
  const int firstColumn = std::max(0, -left);
  const int endColumn = std::min(GLYPH_WIDTH_PIXELS, surface.widthPixels - left);
  if (firstColumn == 0 && endColumn == GLYPH_WIDTH_PIXELS) {
    // A whole row of the cell at once: its eight pixels from the row's ink mask.
    const std::uint64_t foregroundRow = 0x0101010101010101ULL * foreground;
    const std::uint64_t backgroundRow = 0x0101010101010101ULL * background;
    for (int row = firstRow; row < endRow; ++row) {
      const std::uint64_t ink = GLYPH_INK_MASKS[glyphRows[row]];
      const std::uint64_t pixels = (foregroundRow & ink) | (backgroundRow & ~ink);
      std::memcpy(surface.pixels.data() + std::size_t(top + row) * std::size_t(surface.widthPixels) + left, &pixels,
                  sizeof pixels);
    }
    return;
  }
  for (int row = firstRow; row < endRow; ++row) {
    std::uint8_t* const line = surface.pixels.data() + std::size_t(top + row) * std::size_t(surface.widthPixels);
    const std::uint8_t bits = glyphRows[row];
    for (int column = firstColumn; column < endColumn; ++column) {
      line[left + column] = (bits & (0x80 >> column)) ? foreground : background;
    }
  }
}

void scrollBandUp(PixelSurface surface, int linesUsed, int linesMoved, std::uint8_t background) {
  linesUsed = std::clamp(linesUsed, 0, surface.heightPixels);
  linesMoved = std::clamp(linesMoved, 0, linesUsed);
  const std::size_t rowBytes = std::size_t(surface.widthPixels);
  std::uint8_t* const band = surface.pixels.data();
  // Moved up in blocks of linesMoved rows, each clear of the place it goes
  // to, so that plain copies do: the address sanitizer's memmove copies a
  // byte at a time, which made scrolling the slowest step of the fuzzers.
  if (linesMoved > 0) {
    const std::size_t blockBytes = std::size_t(linesMoved) * rowBytes;
    const std::size_t movedBytes = std::size_t(linesUsed - linesMoved) * rowBytes;
    for (std::size_t done = 0; done < movedBytes; done += blockBytes) {
      std::memcpy(band + done, band + done + blockBytes, std::min(blockBytes, movedBytes - done));
    }
  }
  std::memset(band + std::size_t(linesUsed - linesMoved) * rowBytes, background, std::size_t(linesMoved) * rowBytes);
}

}  // namespace kemt::pc
