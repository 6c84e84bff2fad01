#pragma once
// The emulated PC's display adapter and the graphics library over it.
//
// The adapter shows either one of the library's standard modes 0 to 13 (the
// 80 × 25 colour text screen or a picture of one palette index per pixel)
// or one of the VESA 256-colour modes, whose frame buffer is reached a byte
// at a time through the 64 KB video window at segment A000h. Every mode has
// a text screen too: a cursor grid of the mode's character cells, into
// which the library prints in the current foreground colour.
//
// The adapter is one of the PC's choices (platform/hardware.h): it shows only
// the modes that adapter has, and a mode set of any other fails as the
// library's would on that card.
//
// Rules that hold in every mode:
// - Colour numbers are masked to the mode's bits (0-1, 0-3, 0-15 or 0-255),
//   as the adapter's bit and plane masks do (-1 gives the highest number).
// - A mode set clears the picture and the text screen, puts the cursor at the
//   top left, loads the mode's default palette and sets the foreground to the
//   mode's text colour: 7 in text mode, the highest colour in the 2- and
//   4-colour modes, 15 in the 16- and 256-colour modes.
// - The library draws on the picture that is shown: the standard mode's, or
//   the frame buffer while a VESA mode is shown. In text mode there are no
//   pixels: drawing reports false and reading gives -1.
// - Palette entries can be set in mode 12 (entries 0-15), mode 13 and the
//   VESA modes (0-255); elsewhere, or with a bad value, setting fails.
// - The video window always shows the frame buffer of the last VESA mode
//   set, also while a standard mode is shown (writes then land unseen);
//   before any VESA mode set there is no frame buffer and the window reads 0.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/drawing.h"
#include "platform/video/mode_table.h"
#include "platform/video/palettes.h"
#include "platform/zeroed_bytes.h"

namespace kemt {

using pc::Palette;
using pc::PaletteColour;

// The shown picture as the front ends present it: one palette index per
// pixel, rows from the top, and the palette that turns indices into colours.
struct ShownFrame {
  int widthPixels = 0;
  int heightPixels = 0;
  std::span<const std::uint8_t> pixels;
  const Palette* palette = nullptr;
};

// What a VESA mode set does with the frame buffer's contents.
enum class FrameBufferOnModeSet { Clear, Keep };

class VideoAdapter {
 public:
  static constexpr int DEFAULT_FOREGROUND = 7;
  static constexpr int TEXT_MODE = 0;
  // The BIOS mode number reported while a VESA mode is shown, which has none of its own.
  static constexpr std::uint8_t NO_STANDARD_BIOS_MODE = 0xFF;

  explicit VideoAdapter(VideoAdapterType type = VideoAdapterType::Vga);

  VideoAdapterType type() const { return type_; }

  // --- Modes ---

  // Sets standard mode 0 to 13 as the library does (see the rules above);
  // false, and nothing changes, for a number that names no mode (5, 6,
  // negative numbers, 14 and above) or a mode this adapter lacks.
  bool setMode(int mode);
  // Selects the 80 × 25 text screen, mode 0. When it is already shown, its contents
  // and cursor stay; otherwise the screen starts blank with the cursor at the top left.
  void selectTextMode();
  // Sets a VESA mode (100h, 101h, 103h, 105h or 107h) and shows its frame
  // buffer, cleared or kept, with the window at position 0, the VGA's default
  // 256-colour palette and an 8 × 16 text grid; false, and nothing changes,
  // for any other number and on an adapter without a VESA BIOS.
  bool setVesaMode(int vesaMode, FrameBufferOnModeSet contents);

  // The standard mode last set; while a VESA mode is shown it is the mode underneath.
  int mode() const { return standardMode_->number; }
  const pc::StandardMode& standardMode() const { return *standardMode_; }
  // The VESA mode shown, or 0 while a standard mode is shown.
  int shownVesaMode() const { return shownVesaMode_ ? shownVesaMode_->number : 0; }
  bool textModeShown() const { return shownVesaMode_ == nullptr && standardMode_->kind == pc::ScreenKind::Text; }
  // The mode number that the video BIOS reports for what is shown.
  std::uint8_t biosMode() const;

  // The shown picture's size (text mode: as rendered) and colours.
  int widthPixels() const { return widthPixels_; }
  int heightPixels() const { return heightPixels_; }
  int colourCount() const { return colourCount_; }
  int cellHeightPixels() const { return cellHeightPixels_; }

  // --- Text screen ---

  void clearScreen();

  int textRows() const { return rows_; }
  int textColumns() const { return columns_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // Moves the cursor to a row and column counted from 1; false when outside the screen.
  bool locate(int row, int column);
  // Prints at the cursor in the current colours; a full row wraps to the next,
  // and the screen scrolls up when the cursor passes the last row. In a pixel
  // mode each character's cell is drawn, its glyph in the foreground on colour 0.
  void write(std::string_view text);
  // Moves the cursor to the start of the next row, scrolling at the bottom.
  void newLine();
  // Takes back the last character printed, for line editing: blanks the cell
  // left of the cursor (at the end of the row above in the first column; the
  // cursor's own cell when a character in the last column waits to wrap) and
  // leaves the cursor there. Nothing happens at the top left.
  void eraseBack();
  // The text colour, masked to the shown mode's colours.
  void setForeground(int colour) { foreground_ = colour & (colourCount_ - 1); }
  int foreground() const { return foreground_; }
  // The text background, 0 to 15, in text mode (bit 3 asks for blinking,
  // which this adapter shows as the dark colour); pixel modes always print on colour 0.
  void setBackground(int colour) { background_ = textModeShown() ? (colour & 0x0F) : 0; }
  int background() const { return background_; }

  // The characters of one row (counted from 1), as wide as the screen: what
  // was printed since the last mode set or clear, blanks elsewhere.
  std::string rowText(int row) const;
  // The attribute of a cell: foreground in the low and background in the
  // high nibble in text mode, the colour it was printed in in a pixel mode; 0 outside the screen.
  std::uint8_t attributeAt(int row, int column) const;

  // --- Drawing on the shown picture (false in text mode) ---

  // Sets one pixel; points off the screen are ignored.
  bool plot(int x, int y, int colour);
  // Draws a line, both ends included.
  bool drawLine(int x1, int y1, int x2, int y2, int colour);
  // Fills the box between two corners in any order, edges included, clipped to the screen.
  bool fillBox(int x1, int y1, int x2, int y2, int colour);
  // Fills from a point over everything up to pixels of the colour itself.
  bool floodFill(int x, int y, int colour);
  // The colour of a pixel, or -1 off the screen and in text mode.
  int readPixel(int x, int y) const;

  // --- Palette ---

  // Sets an entry to blue × 65536 + green × 256 + red, each 0 to 63; false,
  // and nothing changes, outside modes 12, 13 and the VESA modes, for an
  // entry beyond the mode's colours, or for any other value.
  bool setPaletteEntry(int index, std::int32_t value);
  const Palette& palette() const { return palette_; }

  // --- The video window at segment A000h over the VESA frame buffer ---

  // Moves the window to position × granularity bytes into the frame buffer.
  void setVideoWindowPosition(std::uint16_t position);
  std::uint16_t videoWindowPosition() const { return windowPosition_; }
  // The window position unit of the frame buffer's mode (4 KB before any VESA mode).
  int videoWindowGranularityBytes() const;
  // The byte at an offset in the window; 0 beyond the frame buffer's end.
  std::uint8_t readVideoMemory(std::uint16_t offset) const;
  // Writes the byte at an offset in the window; ignored beyond the frame
  // buffer's end. Inline: the direct path's lines write pixel by pixel.
  void writeVideoMemory(std::uint16_t offset, std::uint8_t value) {
    storeVideoMemory(offset, value);
    noteFrameBufferWrite();
  }
  // As writeVideoMemory for one of many bytes that a drawing writes at once;
  // the drawing ends with noteFrameBufferWrite().
  void storeVideoMemory(std::uint16_t offset, std::uint8_t value) {
    const std::size_t index = windowBaseBytes_ + offset;
    if (index < frameBuffer_.size()) frameBuffer_[index] = value;
  }
  // The shown frame changed: the front ends draw it again.
  void noteFrameBufferWrite() {
    if (shownVesaMode_) ++generation_;
  }
  // Writes count bytes from an offset, stopping at the end of the window or of the frame buffer.
  void fillVideoMemory(std::uint16_t offset, std::size_t count, std::uint8_t value);

  // --- For the front ends ---

  // The shown picture; text mode is rendered through its 8 × 16 glyphs with
  // each cell's foreground (low nibble) and background (bits 4-6, no blink).
  // The cursor is not drawn. The view lasts until the next change.
  ShownFrame shownFrame() const;
  // Grows with every change that a viewer of the screen would see.
  std::uint64_t generation() const { return generation_; }

 private:
  struct Geometry {
    int widthPixels;
    int heightPixels;
    int colours;
    int cellHeightPixels;
    pc::DefaultPalette palette;
    int foreground;
    pc::ScreenKind kind;
  };
  void showGeometry(const Geometry& geometry);
  bool hasPixels() const { return !textModeShown(); }
  pc::PixelSurface shownSurface();
  std::uint8_t masked(int colour) const { return std::uint8_t(colour & (colourCount_ - 1)); }
  std::uint8_t currentAttribute() const { return std::uint8_t(foreground_ | (background_ << 4)); }
  // The frame buffer index of a window offset, or frameBuffer_.size() when beyond it.
  std::size_t frameBufferIndex(std::uint16_t offset) const;
  // How many bytes from a window offset lie both in the window and in the frame buffer.
  std::size_t frameBufferRun(std::uint16_t offset, std::size_t count) const;
  void drawCell(int row, int column);
  void scrollUp();
  // Moves the characters and colours of the text screen up one row, the picture left as it is.
  void scrollCells();
  void fillRows(int firstRow, int lastRow);

  VideoAdapterType type_;
  const pc::StandardMode* standardMode_;
  const pc::VesaMode* shownVesaMode_ = nullptr;
  int widthPixels_ = 0;
  int heightPixels_ = 0;
  int colourCount_ = 16;
  int cellHeightPixels_ = 16;
  ZeroedBytes pixels_;  // the standard pixel mode's picture
  Palette palette_{};

  const pc::VesaMode* frameBufferMode_ = nullptr;  // the mode the frame buffer was last laid out for
  ZeroedBytes frameBuffer_;
  std::uint16_t windowPosition_ = 0;
  std::size_t windowBaseBytes_ = 0;  // the frame buffer offset the window starts at
  // Works out windowBaseBytes_ after the window or the mode changed.
  void placeWindow();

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

  // Text mode rendered for the front ends, and the generation it shows.
  mutable std::vector<std::uint8_t> textFrame_;
  mutable std::uint64_t textFrameGeneration_ = UINT64_MAX;
};

}  // namespace kemt
