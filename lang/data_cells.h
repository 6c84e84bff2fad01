#pragma once
// The data cells shared by all programs: 1001 numbers and 1001 texts.
// Some number cells carry system settings (window colours, mouse buttons,
// the wave sample rate) that the system reads and writes too.
#include <array>
#include <string>

namespace kemt {

constexpr int LAST_CELL = 1000;

namespace ram_cell {
constexpr int SCREEN_MODE = 0;
constexpr int FRAME_DARK = 1;
constexpr int FACE = 2;
constexpr int TITLE_BAR = 3;
constexpr int HIGHLIGHT = 4;
constexpr int SHADOW = 5;
constexpr int CLOSE_BOX = 6;
constexpr int CURSOR_FIELD = 7;
constexpr int SOUND_CARD_TYPE = 8;
constexpr int SOUND_BASE_PORT = 9;
constexpr int SOUND_IRQ = 10;
constexpr int SOUND_DMA = 11;
constexpr int VIDEO_TYPE = 12;
constexpr int MOUSE_BUTTONS = 13;
constexpr int WAVE_RATE = 14;
}  // namespace ram_cell

struct DataCells {
  std::array<float, LAST_CELL + 1> ramCells{};
  std::array<std::string, LAST_CELL + 1> strRamCells{};
};

}  // namespace kemt
