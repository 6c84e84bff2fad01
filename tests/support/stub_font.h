#pragma once
// Standard font files for tests and benchmarks that need a font to start but
// not its looks: a title line, a description line and the glyphs of the codes
// 32 to 128, 8 x 16 cells each, in one line.
#include <functional>
#include <string>

#include "gfx/font.h"

namespace kemt::support {

// Every glyph blank but for the top-left cell of those whose code is inked:
// a character drawn at pen (x, y) then shows as one pixel at (x + 1, y + 1).
inline std::string stubFont(const std::function<bool(int code)>& inked = nullptr) {
  std::string text = "test\r\nfont\r\n";
  for (int code = FIRST_GLYPH; code <= LAST_GLYPH; ++code) {
    std::string glyph(GLYPH_CELLS, '.');
    if (inked && inked(code)) glyph[0] = 'A';  // 'A' is ink, any other cell blank
    text += glyph;
  }
  return text + "\r\n";
}

}  // namespace kemt::support
