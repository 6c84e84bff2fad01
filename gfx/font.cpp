#include "gfx/font.h"

#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/machine.h"
#include "kernel/base/window_style.h"
#include "lang/operands.h"
#include "lang/syntax/numbers.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kemt {
namespace {

constexpr int FONT_ITEMS = 3;  // two free items, then the glyph table
constexpr char INK = 'A';
constexpr int SHADOW_COLOUR = 0;
constexpr int LIGHT_COLOUR = 15;

// Reads the glyph table from the font file open under the number, and closes it.
void readFontFile(Machine& machine, int fileNumber, std::string_view fileName) {
  DosFiles& files = machine.pc.files;
  for (int item = 1; item <= FONT_ITEMS; ++item) {
    auto text = files.readItem(fileNumber);
    if (!text) {
      raiseRuntimeError("the font file " + std::string(fileName) + " ends after " + std::to_string(item - 1) +
                        " of its " + std::to_string(FONT_ITEMS) + " items, two free ones and the glyph table");
    }
    if (item == FONT_ITEMS) machine.fontGlyphs = std::move(*text);
  }
  files.close(fileNumber);
}

// The picture's size in pixels where drawing lands, or nothing where a glyph
// must still be drawn pixel by pixel: the text screen, whose first ink
// pixel is the error that it has none.
std::optional<std::pair<int, int>> pictureSize(Machine& machine) {
  if (machine.drawing.fastVideo) return std::pair<int, int>{machine.drawing.screenWidth, machine.drawing.screenHeight};
  if (machine.pc.video.textModeShown()) return std::nullopt;
  return std::pair<int, int>{machine.pc.video.widthPixels(), machine.pc.video.heightPixels()};
}

// Whether no pixel of a glyph at (x, y), its shadow included, lands on a
// picture of the size.
bool glyphOffPicture(std::pair<int, int> size, int x, int y, int scale) {
  const int farX = x + (GLYPH_WIDTH - 1) * scale + 1;
  const int farY = y + (GLYPH_HEIGHT - 1) * scale + 1;
  return std::max(x, farX) < 0 || std::min(x, farX) >= size.first || std::max(y, farY) < 0 ||
         std::min(y, farY) >= size.second;
}

}  // namespace

void drawText(Machine& machine, const Slot& window, std::string_view text, int& x, int& y, int scale,
              int& length) {
  x += window.winX1;
  y += window.winY1;
  PointerHidden pointer(machine);
  length = int(text.size());
  const std::string& glyphs = machine.fontGlyphs;
  const bool light = machine.winStyle == window_style::RAISED;
  const auto picture = pictureSize(machine);
  for (const char character : text) {
    int code = std::uint8_t(character);
    if (code < FIRST_GLYPH || code > LAST_GLYPH) code = '?';
    const std::size_t first = std::size_t(code - FIRST_GLYPH) * GLYPH_CELLS;
    if (picture && glyphOffPicture(*picture, x, y, scale)) {
      // Nothing of it shows, so only the font's end is looked at.
      if (code != ' ' && first + GLYPH_CELLS > glyphs.size()) {
        raiseRuntimeError("the font ends before the glyph of " + std::string(1, char(code)));
      }
    } else if (code != ' ') {
      for (int row = 0; row < GLYPH_HEIGHT; ++row) {
        const int py = y + row * scale;
        for (int column = 0; column < GLYPH_WIDTH; ++column) {
          const std::size_t cell = first + std::size_t(row * GLYPH_WIDTH + column);
          if (cell >= glyphs.size()) raiseRuntimeError("the font ends before the glyph of " + std::string(1, char(code)));
          if (glyphs[cell] != INK) continue;
          const int px = x + column * scale;
          if (light) setPixel(machine, px, py, LIGHT_COLOUR);
          setPixel(machine, px + 1, py + 1, SHADOW_COLOUR);
        }
      }
    }
    x += GLYPH_WIDTH * scale;
  }
}

void loadFont(Machine& machine, std::string_view fileName, int fileNumber) {
  openOrRaise(machine.pc, fileNumber, fileName, FileMode::Input);
  readFontFile(machine, fileNumber, fileName);
}

void loadFontFromHost(Machine& machine, const std::filesystem::path& hostFile, int fileNumber) {
  if (!machine.pc.files.openHostFile(fileNumber, hostFile)) {
    raiseRuntimeError("the font file " + hostFile.string() + " cannot be opened");
  }
  readFontFile(machine, fileNumber, hostFile.string());
  // A font chosen on the host must hold every glyph: one that lacks some
  // would fail only when a program first draws them.
  constexpr std::size_t FULL_GLYPH_CELLS = std::size_t(LAST_GLYPH - FIRST_GLYPH + 1) * GLYPH_CELLS;
  if (machine.fontGlyphs.size() < FULL_GLYPH_CELLS) {
    raiseRuntimeError("the font file " + hostFile.string() + " holds " + std::to_string(machine.fontGlyphs.size()) +
                      " of the " + std::to_string(FULL_GLYPH_CELLS) + " cells of its glyph table");
  }
}

}  // namespace kemt
