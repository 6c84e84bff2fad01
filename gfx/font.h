#pragma once
// The system's bitmap font: one 8 × 16 glyph per character 32 to 128, each
// cell "A" for ink, drawn pixel by pixel so that text looks alike in every
// mode and on both drawing paths.
#include <filesystem>
#include <string_view>

namespace kemt {

class Machine;
struct Slot;

constexpr int GLYPH_WIDTH = 8;   // pixels, also the pen step from one character to the next
constexpr int GLYPH_HEIGHT = 16;
constexpr int GLYPH_CELLS = GLYPH_WIDTH * GLYPH_HEIGHT;
constexpr int FIRST_GLYPH = 32;
constexpr int LAST_GLYPH = 128;

// Draws text with its first character's top-left corner at (x, y) of the window.
// On return x and y are screen coordinates, x the pen after the last
// character, and length the number of characters. A glyph beyond the end of
// the font is a run-time error. Hides the pointer while it draws.
void drawText(Machine& machine, const Slot& window, std::string_view text, int& x, int& y, int scale, int& length);

// Reads a font file into the glyph table: the third item of the file. A
// missing file or one with fewer than three items is a run-time error.
void loadFont(Machine& machine, std::string_view fileName, int fileNumber);
// The same from a host file outside the drives: the font that start-up
// finds beside the installed program or that --font names, which must
// hold the whole glyph table.
void loadFontFromHost(Machine& machine, const std::filesystem::path& hostFile, int fileNumber);

}  // namespace kemt
