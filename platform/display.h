#pragma once
// The display adapter as the graphics library sees it. For now it offers the
// 80 × 25 colour text screen: a text cursor, printing with line wrap and
// scrolling, a foreground colour and clearing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kemt {

class Display {
 public:
  static constexpr int DEFAULT_FOREGROUND = 7;

  Display();

  // Selects the 80 × 25 text screen. When it is already shown, its contents
  // and cursor stay; otherwise the screen starts blank with the cursor at the top left.
  void selectTextMode();
  void clearScreen();

  int textRows() const { return rows_; }
  int textColumns() const { return columns_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // Moves the cursor to a row and column counted from 1; false when outside the screen.
  bool locate(int row, int column);
  // Prints at the cursor in the current colours; a full row wraps to the next,
  // and the screen scrolls up when the cursor passes the last row.
  void write(std::string_view text);
  // Moves the cursor to the start of the next row, scrolling at the bottom.
  void newLine();
  void setForeground(int colour) { foreground_ = colour & 0x0F; }
  int foreground() const { return foreground_; }

  // The characters of one row (counted from 1), as wide as the screen.
  std::string rowText(int row) const;
  std::uint8_t attributeAt(int row, int column) const;
  // Grows with every change that a viewer of the screen would see.
  std::uint64_t generation() const { return generation_; }

 private:
  void scrollUp();
  void fillRows(int firstRow, int lastRow);

  int rows_ = 25;
  int columns_ = 80;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool wrapPending_ = false;  // the last column was written: the next character wraps
  int foreground_ = DEFAULT_FOREGROUND;
  int background_ = 0;
  std::vector<std::uint8_t> characters_;
  std::vector<std::uint8_t> attributes_;
  std::uint64_t generation_ = 0;
};

}  // namespace kemt
