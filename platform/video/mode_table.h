#pragma once
// The display modes that the emulated adapter can show: the graphics
// library's standard modes 0 to 13 and the VESA 256-colour modes.
#include <cstdint>

#include "platform/hardware.h"
#include "platform/video/palettes.h"

namespace kemt::pc {

enum class ScreenKind { Text, Pixels };
enum class MonitorKind { Colour, Monochrome };

struct StandardMode {
  int number;
  ScreenKind kind;
  int widthPixels;       // of the picture; text mode is rendered at this size
  int heightPixels;
  int colours;           // always a power of two: colour numbers are masked to it
  int cellHeightPixels;  // of the character set used for text; cells are 8 pixels wide
  std::uint8_t biosMode;  // what the video BIOS reports as the current mode
  DefaultPalette palette;
  int defaultForeground;  // the text colour after the mode is set
  MonitorKind monitor;

  int textColumns() const { return widthPixels / CELL_WIDTH_PIXELS; }
  int textRows() const { return heightPixels / cellHeightPixels; }

  static constexpr int CELL_WIDTH_PIXELS = 8;
};

struct VesaMode {
  std::uint16_t number;
  int widthPixels;
  int heightPixels;
  int windowGranularityBytes;  // the unit of the window position
};

// The standard mode with this number, or null when the library has none (5, 6, negative, above 13).
const StandardMode* findStandardMode(int number);

// The VESA mode with this number, or null when the adapter has none.
const VesaMode* findVesaMode(int number);

// Whether an adapter can show a standard mode: VGA all of them, EGA up to
// mode 10, CGA text and modes 1 and 2, Hercules text and mode 3.
bool adapterHasStandardMode(VideoAdapterType adapter, int number);
// Whether an adapter has a VESA video BIOS: only the VGA.
bool adapterHasVesaModes(VideoAdapterType adapter);

// The VESA modes' text uses the 8 × 16 character set; their colours are 256
// with the VGA's default table, and text starts in white.
inline constexpr int VESA_COLOURS = 256;
inline constexpr int VESA_CELL_HEIGHT_PIXELS = 16;
inline constexpr int VESA_DEFAULT_FOREGROUND = 15;
// The size of the video memory window at segment A000h.
inline constexpr std::uint32_t VIDEO_WINDOW_BYTES = 65536;

// The glyph of a character in the character set of this cell height (8, 14
// or 16): one byte per row from the top, bit 7 the leftmost pixel.
const std::uint8_t* glyphRows(int cellHeightPixels, std::uint8_t character);

}  // namespace kemt::pc
