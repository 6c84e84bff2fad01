/*
 * Keeps a text screen as two parallel arrays, one of characters and one of colour attributes, with
 * a cursor counted from 1. Printing fills cells and moves the cursor; passing the last row shifts
 * both arrays up one row. The generation counter goes up on clearing, printing and scrolling.
 */
#include "platform/display.h"

#include <algorithm>

namespace kemt {

Display::Display()
    : characters_(std::size_t(rows_) * columns_, ' '),
      attributes_(std::size_t(rows_) * columns_, DEFAULT_FOREGROUND) {}

void Display::selectTextMode() {
  // Only the 80 × 25 text screen exists so far, so it is always shown already.
}

void Display::clearScreen() {
  fillRows(1, rows_);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  wrapPending_ = false;
  ++generation_;
}

bool Display::locate(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return false;
  cursorRow_ = row;
  cursorColumn_ = column;
  wrapPending_ = false;
  return true;
}

void Display::write(std::string_view text) {
  const std::uint8_t attribute = std::uint8_t(foreground_ | (background_ << 4));
  for (const char character : text) {
    // The wrap waits for the next character, so 80 characters printed from column 1 of row 25 fill
    // that row without scrolling.
    if (wrapPending_) {
      wrapPending_ = false;
      newLine();
    }
    // Row 2, column 3 is cell 1 * 80 + 2 = 82.
    const std::size_t cell = std::size_t(cursorRow_ - 1) * columns_ + (cursorColumn_ - 1);
    characters_[cell] = std::uint8_t(character);
    attributes_[cell] = attribute;
    if (cursorColumn_ == columns_) {
      wrapPending_ = true;
    } else {
      ++cursorColumn_;
    }
  }
  ++generation_;
}

void Display::newLine() {
  wrapPending_ = false;
  cursorColumn_ = 1;
  if (cursorRow_ == rows_) {
    scrollUp();
  } else {
    ++cursorRow_;
  }
}

void Display::scrollUp() {
  // The ranges overlap, but copying forwards is sound because the destination lies before the
  // source.
  std::copy(characters_.begin() + columns_, characters_.end(), characters_.begin());
  std::copy(attributes_.begin() + columns_, attributes_.end(), attributes_.begin());
  fillRows(rows_, rows_);
  ++generation_;
}

void Display::fillRows(int firstRow, int lastRow) {
  const std::uint8_t attribute = std::uint8_t(foreground_ | (background_ << 4));
  const auto begin = std::size_t(firstRow - 1) * columns_;
  // The end is exclusive: row 25 alone covers cells 1920 to 1999.
  const auto end = std::size_t(lastRow) * columns_;
  std::fill(characters_.begin() + begin, characters_.begin() + end, ' ');
  std::fill(attributes_.begin() + begin, attributes_.begin() + end, attribute);
}

std::string Display::rowText(int row) const {
  if (row < 1 || row > rows_) return std::string(columns_, ' ');
  const auto begin = characters_.begin() + std::size_t(row - 1) * columns_;
  return std::string(begin, begin + columns_);
}

std::uint8_t Display::attributeAt(int row, int column) const {
  return attributes_[std::size_t(row - 1) * columns_ + (column - 1)];
}

}  // namespace kemt
