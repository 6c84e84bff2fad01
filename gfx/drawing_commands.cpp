// The commands of the display: modes, palette, the drawing colour, and
// lines, boxes, points and fills.
#include "gfx/commands.h"

#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/window_style.h"
#include "lang/data_cells.h"
#include "lang/operands.h"

namespace kemt {
namespace {

// The lowest mode drawn by direct writes; anything below it, negative numbers included, goes to
// the adapter as a standard mode.
constexpr int FIRST_DIRECT_MODE = 14;
constexpr int ADAPTER_OF_DIRECT_MODES = 6;
constexpr int DIRECT_MODE_SHOWN_UNDERNEATH = 12;
constexpr int LOGO_MODE = 13;
constexpr int MAX_PALETTE_LEVEL = 63;

// The direct modes 14 to 18 by their setVesaMode codes.
constexpr int DIRECT_MODE_CODES[] = {6401, 6402, 800, 1024, 1280};

void commandSetCol(Machine& machine, Step&) {
  machine.drawing.currentColour = readIntegerOperand(machine);
}

// The ends stay relative to the window here; drawLineInWindow and drawWindowLine add the window's
// origin on whichever drawing path is in use.
void commandLine(Machine& machine, Step&) {
  const Rect ends = readRectOperands(machine);
  const float colour = readOperand(machine);
  drawLineInWindow(machine, machine.current(), ends.x1, ends.y1, ends.x2, ends.y2, colour);
}

void commandPset(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  const float colour = readOperand(machine);
  // A point is a line whose two ends coincide, so it shares the line's colour rounding, pointer
  // hiding and clipping.
  drawLineInWindow(machine, machine.current(), x, y, x, y, colour);
}

void commandLineBf(Machine& machine, Step&) {
  // Not const, because fillWindowBox takes the corners by reference and, on the direct path,
  // shifts them to screen coordinates and clips them.
  Rect box = readRectOperands(machine);
  const float colour = readOperand(machine);
  fillWindowBox(machine, machine.current(), box.x1, box.y1, box.x2, box.y2, colour);
}

void commandFill(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  const int colour = readIntegerOperand(machine);
  PointerHidden pointer(machine);
  // The position goes to the adapter as given, without the window's origin being added.
  if (!machine.pc.video.floodFill(x, y, colour)) raiseNoPixels();
}

void commandInitScreen(Machine& machine, Step&) {
  const int mode = readIntegerOperand(machine);
  machine.errorContext.set(error_text::INITSCREEN);
  DrawingState& display = machine.drawing;
  // Recorded before the switch, so a mode the adapter refuses still shows here and in the RAM
  // cell.
  display.screenMode = std::int16_t(mode);
  auto& cells = machine.dataCells.ramCells;
  cells[ram_cell::SCREEN_MODE] = float(mode);
  if (mode < FIRST_DIRECT_MODE) {
    setStandardMode(machine, mode);
    display.fastVideo = false;
    cells[ram_cell::VIDEO_TYPE] = display.videoType;
  } else {
    display.fastVideo = true;
    // Set before the VESA mode, which fails silently on a card that lacks it and then leaves this
    // one showing.
    setStandardMode(machine, DIRECT_MODE_SHOWN_UNDERNEATH);
    cells[ram_cell::VIDEO_TYPE] = ADAPTER_OF_DIRECT_MODES;
    // Mode 16 gives index 2, code 800, an 800 × 600 screen; mode 19 would give 5, past the table's
    // end.
    if (mode - FIRST_DIRECT_MODE < int(std::size(DIRECT_MODE_CODES))) {
      setVesaMode(machine, DIRECT_MODE_CODES[mode - FIRST_DIRECT_MODE]);
    }
  }
  // Mode 0 is the 80 × 25 text screen already: setting it selects 80 columns and 25 rows.
}

void commandInitPal(Machine& machine, Step&) {
  const int blue = readIntegerOperand(machine);
  const int green = readIntegerOperand(machine);
  const int red = readIntegerOperand(machine);
  const int entry = readIntegerOperand(machine);
  machine.errorContext.set(error_text::INITPAL);
  // Tested after the operands are read but before the levels are checked, so in this style even a
  // level of 64 raises nothing.
  if (machine.winStyle == window_style::NO_LIBRARY_BOXES) {
    return;
  }
  for (const int level : {blue, green, red}) {
    if (level < 0 || level > MAX_PALETTE_LEVEL) {
      raiseRuntimeError("the level " + std::to_string(level) + " is outside 0 to " + std::to_string(MAX_PALETTE_LEVEL));
    }
  }
  // Blue 1, green 2, red 3 pack to 65536 + 512 + 3 = 66051; the check above keeps each level
  // within its own byte.
  if (!machine.pc.video.setPaletteEntry(entry, blue * 65536 + green * 256 + red)) {
    raiseRuntimeError("screen mode " + std::to_string(machine.drawing.screenMode) + " has no palette entry " +
                      std::to_string(entry));
  }
}

void commandShowLogo(Machine& machine, Step&) {
  setStandardMode(machine, LOGO_MODE);
}

}  // namespace

constexpr CommandEntry DRAWING_ENTRIES[] = {
    {CommandId::SetCol, commandSetCol},
    {CommandId::Line, commandLine},
    {CommandId::Pset, commandPset},
    {CommandId::LineBf, commandLineBf},
    {CommandId::Fill, commandFill},
    {CommandId::InitScreen, commandInitScreen},
    {CommandId::InitPal, commandInitPal},
    {CommandId::ShowLogo, commandShowLogo},
};

// constinit has the table built at compile time, so other files' static initialisers can use it in
// any order.
constinit const CommandTable DRAWING_COMMANDS{DRAWING_ENTRIES};

}  // namespace kemt
