/*
 * Keeps a grid of character cells and, for graphics modes, a picture of one palette index per
 * pixel, and turns both into a frame that can be shown. A mode set picks the table entry, then
 * showGeometry() resets the size, palette, colours, grid and cursor that the other methods rely
 * on. Printing changes the cells first and then, where there are pixels, draws the same cells into
 * the picture; plain text is rendered only when a frame is asked for. The standard picture and the
 * VESA frame buffer are separate, so the memory window goes on working under a standard mode. A
 * generation counter tells viewers and the text frame cache that something changed.
 */
#include "platform/video/video_adapter.h"

#include <algorithm>
#include <cstring>


namespace kemt {
namespace {

constexpr int MODE_WITH_16_COLOUR_DAC = 12;
constexpr int MODE_WITH_256_COLOURS = 13;
constexpr std::int32_t COLOUR_COMPONENT_BITS = 8;
// The window position unit before any VESA mode has laid out the frame buffer.
constexpr int GRANULARITY_BEFORE_ANY_VESA_MODE_BYTES = 4096;

}  // namespace

// standardMode_ is set in the initialiser list, so the pointer is already in place when the body
// fills in the rest of the state.
VideoAdapter::VideoAdapter(VideoAdapterType type)
    : type_(type), standardMode_(pc::findStandardMode(TEXT_MODE)) {
  setMode(TEXT_MODE);
}

bool VideoAdapter::setMode(int mode) {
  const pc::StandardMode* const found = pc::findStandardMode(mode);
  // Both checks come before the first assignment, so a refused mode leaves the current screen as
  // it was.
  if (found == nullptr || !pc::adapterHasStandardMode(type_, mode)) return false;
  standardMode_ = found;
  // Only the shown mode is dropped: frameBuffer_ and frameBufferMode_ stay, which keeps the video
  // window usable.
  shownVesaMode_ = nullptr;
  showGeometry({found->widthPixels, found->heightPixels, found->colours, found->cellHeightPixels,
                found->palette, found->defaultForeground, found->kind});
  if (found->kind == pc::ScreenKind::Pixels) {
    // This has to follow showGeometry(), which sets the two sizes.
    pixels_.assignZeros(std::size_t(widthPixels_) * std::size_t(heightPixels_));
  } else {
    pixels_.clear();
  }
  return true;
}

void VideoAdapter::selectTextMode() {
  if (!textModeShown()) setMode(TEXT_MODE);
}

bool VideoAdapter::setVesaMode(int vesaMode, FrameBufferOnModeSet contents) {
  const pc::VesaMode* const found = pc::findVesaMode(vesaMode);
  if (found == nullptr || !pc::adapterHasVesaModes(type_)) return false;
  const std::size_t bytes = std::size_t(found->widthPixels) * std::size_t(found->heightPixels);
  if (contents == FrameBufferOnModeSet::Clear) {
    frameBuffer_.assignZeros(bytes);
  } else {
    // A pixel's index is y × width + x, so a kept byte appears at another place when the new mode
    // has a different width.
    frameBuffer_.resize(bytes);
  }
  // Recorded before placeWindow() runs, because the window's base is worked out with this mode's
  // granularity.
  frameBufferMode_ = found;
  shownVesaMode_ = found;
  windowPosition_ = 0;
  placeWindow();
  showGeometry({found->widthPixels, found->heightPixels, pc::VESA_COLOURS, pc::VESA_CELL_HEIGHT_PIXELS,
                pc::DefaultPalette::Vga256, pc::VESA_DEFAULT_FOREGROUND, pc::ScreenKind::Pixels});
  return true;
}

// Takes on the shown mode's geometry, palette and colours with an empty
// text screen and the cursor at the top left.
void VideoAdapter::showGeometry(const Geometry& geometry) {
  widthPixels_ = geometry.widthPixels;
  heightPixels_ = geometry.heightPixels;
  colourCount_ = geometry.colours;
  cellHeightPixels_ = geometry.cellHeightPixels;
  palette_ = pc::defaultPalette(geometry.palette);
  // Both colours must be set before attributes_ is filled below, since currentAttribute() combines
  // them: foreground 7 on background 0 gives 07h in each cell.
  foreground_ = geometry.foreground;
  background_ = 0;
  columns_ = widthPixels_ / pc::StandardMode::CELL_WIDTH_PIXELS;
  // The division drops a partial row: 600 pixel rows with 16-pixel cells give 37 text rows, and
  // the last 8 pixel rows lie below the text and do not scroll with it.
  rows_ = heightPixels_ / cellHeightPixels_;
  characters_.assign(std::size_t(rows_) * std::size_t(columns_), ' ');
  attributes_.assign(characters_.size(), currentAttribute());
  cursorRow_ = 1;
  cursorColumn_ = 1;
  wrapPending_ = false;
  ++generation_;
}

std::uint8_t VideoAdapter::biosMode() const {
  return shownVesaMode_ ? NO_STANDARD_BIOS_MODE : standardMode_->biosMode;
}

pc::PixelSurface VideoAdapter::shownSurface() {
  ZeroedBytes& picture = shownVesaMode_ ? frameBuffer_ : pixels_;
  return {picture, widthPixels_, heightPixels_};
}

void VideoAdapter::clearScreen() {
  if (hasPixels()) {
    const pc::PixelSurface surface = shownSurface();
    std::fill(surface.pixels.begin(), surface.pixels.end(), std::uint8_t(0));
  }
  // The blanks take the current attribute, so in text mode a cleared screen shows the background
  // colour that is set.
  fillRows(1, rows_);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  wrapPending_ = false;
  ++generation_;
}

bool VideoAdapter::locate(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return false;
  cursorRow_ = row;
  cursorColumn_ = column;
  // Without this, a wrap left over from a full row would carry the next character away from the
  // position just chosen.
  wrapPending_ = false;
  return true;
}

void VideoAdapter::write(std::string_view text) {
  // The characters go into the cells first, the rows they push off the top
  // counted; the picture then moves once by all of them and draws only the
  // cells still on the screen, so a text of many screens costs one.
  int scrolledRows = 0;
  for (const char character : text) {
    // The wrap is put off until another character arrives, so filling the last cell of the screen
    // does not scroll it. With 80 columns, the 80th character leaves the cursor in column 80 and
    // the 81st goes to column 1 of the next row.
    if (wrapPending_) {
      wrapPending_ = false;
      cursorColumn_ = 1;
      if (cursorRow_ == rows_) {
        scrollCells();
        ++scrolledRows;
      } else {
        ++cursorRow_;
      }
    }
    const std::size_t cell = std::size_t(cursorRow_ - 1) * columns_ + (cursorColumn_ - 1);
    // Every byte is stored as a character, control codes included; line ends are the business of
    // newLine().
    characters_[cell] = std::uint8_t(character);
    attributes_[cell] = currentAttribute();
    if (cursorColumn_ == columns_) {
      wrapPending_ = true;
    } else {
      ++cursorColumn_;
    }
  }
  if (hasPixels() && !text.empty()) {
    // A long text can scroll more rows than the screen has; the cap keeps the move within the
    // band.
    const int bandRows = std::min(scrolledRows, rows_);
    pc::scrollBandUp(shownSurface(), rows_ * cellHeightPixels_, bandRows * cellHeightPixels_, 0);
    // The cells written, in the order of the screen, end at the last one.
    const std::size_t lastCell =
        std::size_t(cursorRow_ - 1) * columns_ + std::size_t(cursorColumn_ - 1) - (wrapPending_ ? 0 : 1);
    // For example, 100 characters printed from the start of row 25 on an 80 × 25 grid scroll once
    // and end at cell 1939, so cells 1840 to 1939 are drawn: all of row 24 and 20 cells of row 25.
    // For a text longer than the screen, lastCell + 1 is the limit.
    const std::size_t shownCells = std::min(text.size(), lastCell + 1);
    for (std::size_t cell = lastCell + 1 - shownCells; cell <= lastCell; ++cell) {
      drawCell(int(cell / columns_) + 1, int(cell % columns_) + 1);
    }
  }
  ++generation_;
}

// Draws one cell of the text screen into the picture: its glyph in the
// colour it was printed in, on colour 0.
void VideoAdapter::drawCell(int row, int column) {
  const std::size_t cell = std::size_t(row - 1) * columns_ + (column - 1);
  // In a pixel mode the background is held at 0, so the attribute is the whole colour number, up
  // to 255, and is not split into nibbles.
  pc::drawGlyph(shownSurface(), (column - 1) * pc::StandardMode::CELL_WIDTH_PIXELS, (row - 1) * cellHeightPixels_,
                pc::glyphRows(cellHeightPixels_, characters_[cell]), cellHeightPixels_, attributes_[cell], 0);
}

void VideoAdapter::newLine() {
  // Dropping the pending wrap makes a full row followed by a new line advance one row instead of
  // two.
  wrapPending_ = false;
  cursorColumn_ = 1;
  if (cursorRow_ == rows_) {
    scrollUp();
  } else {
    ++cursorRow_;
  }
}

// Moves the text screen up one row; in a pixel mode the band of pixels
// under the text rows moves with it and the new last row is colour 0.
void VideoAdapter::eraseBack() {
  int row = cursorRow_;
  int column = cursorColumn_;
  // With a wrap pending, the cursor still stands on the character printed last, so that cell is
  // blanked without stepping back.
  if (!wrapPending_) {
    if (column > 1) {
      --column;
    } else if (row > 1) {
      --row;
      column = columns_;
    } else {
      return;
    }
  }
  // This also cancels a pending wrap, which would otherwise send the blank to the next row. The
  // second call undoes the cursor step, or the new pending wrap, that write() leaves behind.
  locate(row, column);
  write(" ");
  locate(row, column);
}

void VideoAdapter::scrollUp() {
  // write() calls scrollCells() directly instead, so that it can move the picture once for many
  // rows.
  scrollCells();
  if (hasPixels()) pc::scrollBandUp(shownSurface(), rows_ * cellHeightPixels_, cellHeightPixels_, 0);
  ++generation_;
}

void VideoAdapter::scrollCells() {
  // Source and destination overlap; copying forwards is right here because the destination starts
  // first. The last row keeps its old contents until fillRows() blanks it.
  std::copy(characters_.begin() + columns_, characters_.end(), characters_.begin());
  std::copy(attributes_.begin() + columns_, attributes_.end(), attributes_.begin());
  fillRows(rows_, rows_);
}

void VideoAdapter::fillRows(int firstRow, int lastRow) {
  // Rows count from 1 and both ends are included: row 25 alone, with 80 columns, covers cells 1920
  // up to but not including 2000.
  const auto begin = std::size_t(firstRow - 1) * columns_;
  const auto end = std::size_t(lastRow) * columns_;
  std::fill(characters_.begin() + begin, characters_.begin() + end, ' ');
  std::fill(attributes_.begin() + begin, attributes_.begin() + end, currentAttribute());
}

std::string VideoAdapter::rowText(int row) const {
  // A row off the screen reads as blanks of full width, so callers get the same length for any row
  // number.
  if (row < 1 || row > rows_) return std::string(columns_, ' ');
  const auto begin = characters_.begin() + std::size_t(row - 1) * columns_;
  return std::string(begin, begin + columns_);
}

std::uint8_t VideoAdapter::attributeAt(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return 0;
  return attributes_[std::size_t(row - 1) * columns_ + (column - 1)];
}

bool VideoAdapter::plot(int x, int y, int colour) {
  if (!hasPixels()) return false;
  pc::plotPixel(shownSurface(), x, y, masked(colour));
  // The counter rises even when the point was clipped, which costs at most a needless redraw.
  ++generation_;
  return true;
}

bool VideoAdapter::drawLine(int x1, int y1, int x2, int y2, int colour) {
  if (!hasPixels()) return false;
  pc::drawLine(shownSurface(), x1, y1, x2, y2, masked(colour));
  ++generation_;
  return true;
}

bool VideoAdapter::fillBox(int x1, int y1, int x2, int y2, int colour) {
  if (!hasPixels()) return false;
  pc::fillBox(shownSurface(), x1, y1, x2, y2, masked(colour));
  ++generation_;
  return true;
}

bool VideoAdapter::floodFill(int x, int y, int colour) {
  if (!hasPixels()) return false;
  pc::floodFill(shownSurface(), x, y, masked(colour));
  ++generation_;
  return true;
}

int VideoAdapter::readPixel(int x, int y) const {
  if (!hasPixels() || x < 0 || y < 0 || x >= widthPixels_ || y >= heightPixels_) return -1;
  const ZeroedBytes& picture = shownVesaMode_ ? frameBuffer_ : pixels_;
  return picture[std::size_t(y) * std::size_t(widthPixels_) + std::size_t(x)];
}

bool VideoAdapter::setPaletteEntry(int index, std::int32_t value) {
  // A shown VESA mode is tested first because standardMode_ still names the mode underneath, which
  // may be one that refuses palette changes.
  const bool takesPalette = shownVesaMode_ != nullptr || standardMode_->number == MODE_WITH_16_COLOUR_DAC ||
                            standardMode_->number == MODE_WITH_256_COLOURS;
  if (!takesPalette || index < 0 || index >= colourCount_) return false;
  if (value < 0) return false;
  // Red is in the lowest byte: 4128831 is 3F003Fh, which gives red 63, green 0 and blue 63. The
  // top byte must be 0, or larger values would pass with their upper bits ignored.
  const auto component = [value](int position) { return (value >> (position * COLOUR_COMPONENT_BITS)) & 0xFF; };
  const std::int32_t red = component(0);
  const std::int32_t green = component(1);
  const std::int32_t blue = component(2);
  if (component(3) != 0 || red > pc::MAX_COLOUR_LEVEL || green > pc::MAX_COLOUR_LEVEL ||
      blue > pc::MAX_COLOUR_LEVEL) {
    return false;
  }
  palette_[std::size_t(index)] = {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)};
  ++generation_;
  return true;
}

void VideoAdapter::setVideoWindowPosition(std::uint16_t position) {
  windowPosition_ = position;
  placeWindow();
}

void VideoAdapter::placeWindow() {
  // At a granularity of 4096 bytes, position 16 starts the window at byte 65536. The base may lie
  // past the end of the frame buffer; the accessors check for that.
  windowBaseBytes_ = std::size_t(windowPosition_) * std::size_t(videoWindowGranularityBytes());
}

int VideoAdapter::videoWindowGranularityBytes() const {
  // This asks for the frame buffer's mode, not the shown one, so the unit stays the same after a
  // standard mode is set.
  return frameBufferMode_ ? frameBufferMode_->windowGranularityBytes : GRANULARITY_BEFORE_ANY_VESA_MODE_BYTES;
}

std::size_t VideoAdapter::frameBufferIndex(std::uint16_t offset) const {
  return std::min(windowBaseBytes_ + std::size_t(offset), frameBuffer_.size());
}

std::size_t VideoAdapter::frameBufferRun(std::uint16_t offset, std::size_t count) const {
  const std::size_t toWindowEnd = pc::VIDEO_WINDOW_BYTES - offset;
  // The index is capped at the buffer's size, so this subtraction cannot wrap below zero; it gives
  // 0 beyond the end or with no frame buffer.
  const std::size_t toFrameBufferEnd = frameBuffer_.size() - frameBufferIndex(offset);
  // A run does not wrap round to the window's start: from offset 65000, at most 536 bytes are
  // left.
  return std::min({count, toWindowEnd, toFrameBufferEnd});
}

std::uint8_t VideoAdapter::readVideoMemory(std::uint16_t offset) const {
  const std::size_t index = frameBufferIndex(offset);
  return index < frameBuffer_.size() ? frameBuffer_[index] : 0;
}

void VideoAdapter::fillVideoMemory(std::uint16_t offset, std::size_t count, std::uint8_t value) {
  const std::size_t run = frameBufferRun(offset, count);
  if (run == 0) return;
  std::memset(frameBuffer_.data() + frameBufferIndex(offset), value, run);
  noteFrameBufferWrite();
}

ShownFrame VideoAdapter::shownFrame() const {
  if (shownVesaMode_) return {widthPixels_, heightPixels_, frameBuffer_, &palette_};
  if (hasPixels()) return {widthPixels_, heightPixels_, pixels_, &palette_};
  // The cache starts at the highest counter value, so the first call renders. Later calls reuse
  // the text frame until the generation moves on.
  if (textFrameGeneration_ != generation_) {
    textFrame_.assign(std::size_t(widthPixels_) * std::size_t(heightPixels_), 0);
    const pc::PixelSurface surface{textFrame_, widthPixels_, heightPixels_};
    for (int row = 1; row <= rows_; ++row) {
      for (int column = 1; column <= columns_; ++column) {
        const std::size_t cell = std::size_t(row - 1) * columns_ + (column - 1);
        // An attribute of 9Eh gives foreground 14 and background 1, as bit 7 is masked off.
        const std::uint8_t attribute = attributes_[cell];
        pc::drawGlyph(surface, (column - 1) * pc::StandardMode::CELL_WIDTH_PIXELS, (row - 1) * cellHeightPixels_,
                      pc::glyphRows(cellHeightPixels_, characters_[cell]), cellHeightPixels_,
                      std::uint8_t(attribute & 0x0F), std::uint8_t((attribute >> 4) & 0x07));
      }
    }
    textFrameGeneration_ = generation_;
  }
  return {widthPixels_, heightPixels_, textFrame_, &palette_};
}

}  // namespace kemt
