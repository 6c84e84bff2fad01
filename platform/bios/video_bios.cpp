/*
 * Translates between the registers of a video call and the display adapter. interrupt10 picks the
 * function and writes the answer back into the caller's register block, leaving the two VESA calls
 * to helpers that report through AX. The state table is built from the adapter on each request and
 * copied to the program's memory, so it is a snapshot that does not follow later changes.
 */
#include "platform/bios/video_bios.h"

#include <algorithm>

#include "platform/bios/service_numbers.h"

namespace kemt {
namespace {

using video_status::VESA_DONE;
using video_status::VESA_FAILED;

// The bits of BX in SET_VESA_MODE.
constexpr std::uint16_t VESA_MODE_NUMBER_BITS = 0x01FF;
constexpr std::uint16_t VESA_KEEP_MEMORY = 0x8000;

// Offsets in the functionality and state table.
enum StateTableOffset : std::size_t {
  // Fields written with putWord take two bytes: COLUMNS fills 05h and 06h.
  MODE = 0x04,
  COLUMNS = 0x05,
  CURSOR_PAGE_0 = 0x0B,
  CURSOR_END_LINE = 0x1B,
  CURSOR_START_LINE = 0x1C,
  ACTIVE_PAGE = 0x1D,
  CRT_CONTROLLER_PORT = 0x1E,
  ROWS = 0x22,
  CHARACTER_HEIGHT = 0x23,
  ACTIVE_DISPLAY_CODE = 0x25,
  COLOURS = 0x27,
  PAGES = 0x29,
  SCAN_LINES = 0x2A,
  VIDEO_MEMORY = 0x31,
};

constexpr std::uint16_t COLOUR_CRT_CONTROLLER = 0x3D4;
constexpr std::uint16_t MONOCHROME_CRT_CONTROLLER = 0x3B4;
constexpr std::uint8_t VGA_ANALOG_COLOUR_DISPLAY = 0x08;
constexpr std::uint8_t VIDEO_MEMORY_256_KB = 3;
// The cursor shape that the BIOS keeps: lines 6 to 7 of a CGA cell.
constexpr std::uint8_t CURSOR_START = 6;
constexpr std::uint8_t CURSOR_END = 7;
constexpr std::uint8_t TEXT_PAGES = 8;
constexpr std::uint8_t PIXEL_PAGES = 1;

// The code for the number of scan lines shown: 200, 350, 400, 480 (or more).
std::uint8_t scanLineCode(int heightPixels) {
  // The code is the index of the first limit the height does not exceed: 350 gives 1, while 480
  // passes them all and gives the end index, 3.
  constexpr int LIMITS[] = {200, 350, 400};
  return std::uint8_t(std::find_if(std::begin(LIMITS), std::end(LIMITS),
                                   [heightPixels](int limit) { return heightPixels <= limit; }) -
                      std::begin(LIMITS));
}

// Stores the low byte first, as x86 programs expect: 80 columns become 50h, then 00h.
void putWord(VideoBios::StateTable& table, std::size_t offset, std::uint16_t value) {
  table[offset] = lowByte(value);
  table[offset + 1] = highByte(value);
}

}  // namespace

void VideoBios::interrupt10(RegisterBlock& registers, Memory& memory) {
  // This function is chosen by AH alone, with any value in AL, so it is tested before the switch,
  // which compares all of AX.
  if (highByte(registers.ax) == video_function::GET_VIDEO_STATE) {
    registers.ax = wordOf(std::uint8_t(video_.textColumns()), video_.biosMode());
    // Clears BH and preserves the caller's BL.
    registers.bx = wordOf(0, lowByte(registers.bx));
    return;
  }
  switch (registers.ax) {
    case video_function::GET_FONT_INFORMATION:
      registers.cx = std::uint16_t(video_.cellHeightPixels());
      // 25 rows give DX = 24, with DH cleared.
      registers.dx = lowByte(std::uint16_t(video_.textRows() - 1));
      return;
    case video_function::GET_FUNCTIONALITY_STATE: {
      // Returning early leaves AX at 1B00h, so a program sees AL = 0 instead of 1Bh and can tell
      // that no table was written.
      if (registers.bx != 0 || video_.type() != VideoAdapterType::Vga) return;
      memory.writeFrom({registers.es, registers.di}, functionalityState());
      registers.ax = wordOf(highByte(registers.ax), video_status::FUNCTIONALITY_STATE_SUPPORTED);
      return;
    }
    case video_function::SET_VESA_MODE: setVesaMode(registers); return;
    case video_function::VESA_WINDOW_CONTROL: controlVideoWindow(registers); return;
    default: return;
  }
}

// Sets the VESA mode in BX, keeping the frame buffer when bit 15 asks for it.
void VideoBios::setVesaMode(RegisterBlock& registers) {
  // The mask drops bits 9 to 15, so 4101h and C101h both select mode 101h; the second also keeps
  // the memory.
  const int mode = registers.bx & VESA_MODE_NUMBER_BITS;
  const FrameBufferOnModeSet contents =
      (registers.bx & VESA_KEEP_MEMORY) ? FrameBufferOnModeSet::Keep : FrameBufferOnModeSet::Clear;
  registers.ax = video_.setVesaMode(mode, contents) ? VESA_DONE : VESA_FAILED;
}

// Sets or returns the position of window A; window B does not exist.
void VideoBios::controlVideoWindow(RegisterBlock& registers) {
  if (lowByte(registers.bx) != video_window::WINDOW_A) {
    registers.ax = VESA_FAILED;
    return;
  }
  // DX is an input when setting and an output when getting; any other BH fails and leaves it
  // alone.
  switch (highByte(registers.bx)) {
    case video_window::SET_POSITION:
      video_.setVideoWindowPosition(registers.dx);
      registers.ax = VESA_DONE;
      return;
    case video_window::GET_POSITION:
      registers.dx = video_.videoWindowPosition();
      registers.ax = VESA_DONE;
      return;
    default: registers.ax = VESA_FAILED; return;
  }
}

VideoBios::StateTable VideoBios::functionalityState() const {
  // The braces zero the whole table, which the bytes not assigned below depend on.
  StateTable table{};
  // The standard mode's monitor counts only while no VESA mode is shown, so a VESA mode is
  // reported as colour.
  const bool monochrome =
      video_.shownVesaMode() == 0 && video_.standardMode().monitor == pc::MonitorKind::Monochrome;
  table[MODE] = video_.biosMode();
  putWord(table, COLUMNS, std::uint16_t(video_.textColumns()));
  // The adapter counts from 1 and the table from 0, column first: column 1, row 5 is stored as 0,
  // 4.
  table[CURSOR_PAGE_0] = std::uint8_t(video_.cursorColumn() - 1);
  table[CURSOR_PAGE_0 + 1] = std::uint8_t(video_.cursorRow() - 1);
  table[CURSOR_END_LINE] = CURSOR_END;
  table[CURSOR_START_LINE] = CURSOR_START;
  table[ACTIVE_PAGE] = 0;
  putWord(table, CRT_CONTROLLER_PORT, monochrome ? MONOCHROME_CRT_CONTROLLER : COLOUR_CRT_CONTROLLER);
  // This is the full row count, 25 for 25 rows, unlike the 24 that the font information call
  // returns.
  table[ROWS] = std::uint8_t(video_.textRows());
  putWord(table, CHARACTER_HEIGHT, std::uint16_t(video_.cellHeightPixels()));
  table[ACTIVE_DISPLAY_CODE] = VGA_ANALOG_COLOUR_DISPLAY;
  // Needs a word, since 256 colours do not fit a byte: 00h, then 01h.
  putWord(table, COLOURS, monochrome ? 0 : std::uint16_t(video_.colourCount()));
  table[PAGES] = video_.textModeShown() ? TEXT_PAGES : PIXEL_PAGES;
  table[SCAN_LINES] = scanLineCode(video_.heightPixels());
  table[VIDEO_MEMORY] = VIDEO_MEMORY_256_KB;
  return table;
}

}  // namespace kemt
