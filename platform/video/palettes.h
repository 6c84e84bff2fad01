#pragma once
// The colour tables that the emulated display adapter loads when a mode is
// set. Every entry holds the 6-bit red, green and blue levels (0 to 63) of
// the VGA's colour converter; a table always has 256 entries, and entries
// beyond a mode's colours are black.
#include <array>
#include <cstdint>

namespace kemt::pc {

struct PaletteColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const PaletteColour&, const PaletteColour&) = default;
};

inline constexpr int PALETTE_ENTRIES = 256;
inline constexpr int MAX_COLOUR_LEVEL = 63;
using Palette = std::array<PaletteColour, PALETTE_ENTRIES>;

enum class DefaultPalette {
  CgaPalette1Bright,  // 4 colours: black, light cyan, light magenta, white
  BlackWhite,         // 2 colours
  EgaMonochrome,      // 4 attributes: off, normal, blinking (shown steady), intense
  Ega16,              // the EGA's default 16 of its 64 colours
  Vga16,              // the VGA's 16 colours of the 16-colour modes and of text
  Vga256,             // the VGA BIOS default of the 256-colour modes
};

// The table that the BIOS loads for a mode with this palette.
const Palette& defaultPalette(DefaultPalette which);

// The colour that an EGA palette register value (bits 0-2 blue, green, red
// at two thirds; bits 3-5 the same at one third) gives on the screen.
PaletteColour egaColour(std::uint8_t registerValue);

}  // namespace kemt::pc
