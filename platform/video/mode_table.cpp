/*
 * Holds the fixed tables of display modes and answers lookups in them by number. Finding a mode
 * and asking whether an adapter can show it are separate steps: the find functions ignore the
 * adapter, and the adapterHas functions consult a table of bit masks, so a caller setting a mode
 * needs both answers. The pointers returned lead into constant tables and stay valid for the whole
 * run. The glyph lookup picks the character set that goes with a mode's cell height.
 */
#include "platform/video/mode_table.h"

#include <algorithm>
#include <initializer_list>

#include "platform/video/charsets.h"

namespace kemt::pc {
namespace {

using enum ScreenKind;
using enum MonitorKind;
using enum DefaultPalette;

// The BIOS reports the Hercules graphics page as its monochrome text mode 7
// (the card has no BIOS mode of its own), and the Olivetti and AT&T
// machines' 640 × 400 mode as their mode 40h.
constexpr StandardMode STANDARD_MODES[] = {
    // mode kind   width height colours cell bios  palette           foreground monitor
    {0,  Text,   640, 400, 16,  16, 0x03, Vga16,             7,  Colour},
    {1,  Pixels, 320, 200, 4,   8,  0x04, CgaPalette1Bright, 3,  Colour},
    {2,  Pixels, 640, 200, 2,   8,  0x06, BlackWhite,        1,  Colour},
    {3,  Pixels, 720, 348, 2,   14, 0x07, BlackWhite,        1,  Monochrome},
    {4,  Pixels, 640, 400, 2,   16, 0x40, BlackWhite,        1,  Colour},
    {7,  Pixels, 320, 200, 16,  8,  0x0D, Ega16,             15, Colour},
    {8,  Pixels, 640, 200, 16,  8,  0x0E, Ega16,             15, Colour},
    {9,  Pixels, 640, 350, 16,  14, 0x10, Ega16,             15, Colour},
    {10, Pixels, 640, 350, 4,   14, 0x0F, EgaMonochrome,     3,  Monochrome},
    {11, Pixels, 640, 480, 2,   16, 0x11, BlackWhite,        1,  Colour},
    {12, Pixels, 640, 480, 16,  16, 0x12, Vga16,             15, Colour},
    {13, Pixels, 320, 200, 256, 8,  0x13, Vga256,            15, Colour},
};

// The granularity fixes how far one step of the window position reaches: mode 0x107 has 1280 ×
// 1024 = 1310720 bytes, which is 80 steps of 16384.
constexpr VesaMode VESA_MODES[] = {
    // number width height granularity
    {0x100, 640,  400,  4096},
    {0x101, 640,  480,  4096},
    {0x103, 800,  600,  4096},
    {0x105, 1024, 768,  4096},
    {0x107, 1280, 1024, 16384},
};

// The standard modes each adapter can show, as bit masks over the mode numbers.
struct AdapterModes {
  VideoAdapterType adapter;
  std::uint32_t standardModes;
  bool vesaModes;
};
// Bit n stands for mode n, so {0, 3} gives 1 + 8 = 9. Numbers must stay below 32 to fit the mask.
constexpr std::uint32_t modesOf(std::initializer_list<int> numbers) {
  std::uint32_t mask = 0;
  for (const int number : numbers) mask |= 1u << number;
  return mask;
}
constexpr AdapterModes ADAPTER_MODES[] = {
    {VideoAdapterType::Vga, modesOf({0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}), true},
    {VideoAdapterType::Ega, modesOf({0, 1, 2, 3, 4, 7, 8, 9, 10}), false},
    {VideoAdapterType::Cga, modesOf({0, 1, 2}), false},
    {VideoAdapterType::Hercules, modesOf({0, 3}), false},
};

const AdapterModes& modesOfAdapter(VideoAdapterType adapter) {
  // The search result is dereferenced without a test for the end, so an adapter type passed here
  // must have a row in ADAPTER_MODES.
  return *std::find_if(std::begin(ADAPTER_MODES), std::end(ADAPTER_MODES),
                       [adapter](const AdapterModes& modes) { return modes.adapter == adapter; });
}

}  // namespace

bool adapterHasStandardMode(VideoAdapterType adapter, int number) {
  // The range is tested first because shifting a 32-bit value by a negative count or by 32 and
  // more is undefined. For the CGA the mask is 7: mode 2 gives 7 >> 2 & 1 = 1, mode 3 gives 0.
  return number >= 0 && number < 32 && (modesOfAdapter(adapter).standardModes >> number & 1u) != 0;
}

bool adapterHasVesaModes(VideoAdapterType adapter) { return modesOfAdapter(adapter).vesaModes; }

const StandardMode* findStandardMode(int number) {
  const auto found = std::find_if(std::begin(STANDARD_MODES), std::end(STANDARD_MODES),
                                  [number](const StandardMode& mode) { return mode.number == number; });
  return found == std::end(STANDARD_MODES) ? nullptr : found;
}

const VesaMode* findVesaMode(int number) {
  const auto found = std::find_if(std::begin(VESA_MODES), std::end(VESA_MODES),
                                  [number](const VesaMode& mode) { return mode.number == number; });
  // The comparison is made as int, so 0x10101 is not cut down to 0x101 and finds nothing.
  return found == std::end(VESA_MODES) ? nullptr : found;
}

const std::uint8_t* glyphRows(int cellHeightPixels, std::uint8_t character) {
  switch (cellHeightPixels) {
    case 8: return CHARSET_8X8[character];
    case 14: return CHARSET_8X14[character];
    // Heights other than 8 and 14 land here, so a mode with a new cell height needs its own case.
    default: return CHARSET_8X16[character];
  }
}

}  // namespace kemt::pc
