#pragma once
// The emulated PC's code page 437 character sets, one byte per glyph row from
// the top, bit 7 the leftmost pixel. Generated into charsets.cpp by tools/make_fonts.py.
#include <cstdint>

namespace kemt::pc {

// The 8 × 8 glyphs of the 200-line graphics and 43/50-row text modes.
extern const std::uint8_t CHARSET_8X8[256][8];
// The 8 × 14 glyphs of the 350-line modes.
extern const std::uint8_t CHARSET_8X14[256][14];
// The 8 × 16 glyphs of the 400- and 480-line modes.
extern const std::uint8_t CHARSET_8X16[256][16];

}  // namespace kemt::pc
