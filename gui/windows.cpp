// The window commands, the window figure in each style and the hit test.
#include "gui/windows.h"

#include "gui/figures.h"
#include "kernel/base/machine.h"
#include "lang/data_cells.h"
#include "lang/dispatch.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr Edge LOW = Edge::Low;
constexpr Edge HIGH = Edge::High;
constexpr double OPENING_SECONDS = 0.5;  // the opening animation stops after this long

// The window figures, over the rectangle (0, 0)-(W, H) of the window.
constexpr FigurePart RAISED_FACE_AND_STRIP[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FACE},
    {{LOW, 13}, {LOW, 3}, {HIGH, -3}, {LOW, 11}, ram_cell::HIGHLIGHT},
};

constexpr FigurePart RAISED_TITLE_STRIPES[] = {
    {{LOW, 13}, {LOW, 3}, {HIGH, -3}, {LOW, 3}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 5}, {HIGH, -3}, {LOW, 5}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 7}, {HIGH, -3}, {LOW, 7}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 9}, {HIGH, -3}, {LOW, 9}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 11}, {HIGH, -3}, {LOW, 11}, ram_cell::SHADOW},
};

// The recessed close box: an outer ring lit at the bottom and right, an
// inner ring lit at the top and left.
constexpr FigurePart RAISED_CLOSE_BOX[] = {
    {{LOW, 3}, {LOW, 11}, {LOW, 11}, {LOW, 11}, ram_cell::HIGHLIGHT},
    {{LOW, 11}, {LOW, 3}, {LOW, 11}, {LOW, 11}, ram_cell::HIGHLIGHT},
    {{LOW, 3}, {LOW, 3}, {LOW, 11}, {LOW, 3}, ram_cell::SHADOW},
    {{LOW, 3}, {LOW, 3}, {LOW, 3}, {LOW, 11}, ram_cell::SHADOW},
    {{LOW, 4}, {LOW, 4}, {LOW, 10}, {LOW, 4}, ram_cell::HIGHLIGHT},
    {{LOW, 4}, {LOW, 4}, {LOW, 4}, {LOW, 10}, ram_cell::HIGHLIGHT},
    {{LOW, 4}, {LOW, 10}, {LOW, 10}, {LOW, 10}, ram_cell::SHADOW},
    {{LOW, 10}, {LOW, 4}, {LOW, 10}, {LOW, 10}, ram_cell::SHADOW},
};

constexpr FigurePart FLAT_WINDOW[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{LOW, 1}, {LOW, 1}, {HIGH, -1}, {HIGH, -1}, ram_cell::FACE},
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {LOW, 10}, ram_cell::FRAME_DARK},  // title strip
    {{LOW, 1}, {LOW, 1}, {LOW, 9}, {LOW, 9}, ram_cell::CLOSE_BOX},
    {{LOW, 11}, {LOW, 1}, {HIGH, -1}, {LOW, 9}, ram_cell::TITLE_BAR},
};

// The dash in the close box, drawn in every style but the raised one.
constexpr FigurePart CLOSE_BOX_DASH[] = {
    {{LOW, 2}, {LOW, 4}, {LOW, 8}, {LOW, 5}, ram_cell::FRAME_DARK},
};

FigureRect wholeWindow(const Machine& machine) {
  const Slot& slot = machine.slots[std::size_t(machine.curSlot)];
  return {0, 0, slot.winX2 - slot.winX1, slot.winY2 - slot.winY1};
}

bool containsPointer(const Machine& machine, int x1, int y1, int x2, int y2) {
  const int x = machine.mouseState.mouseX, y = machine.mouseState.mouseY;
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void commandWin(Machine& machine, Step&) {
  const std::int16_t x1 = readIntegerOperand(machine);
  const std::int16_t y1 = readIntegerOperand(machine);
  const std::int16_t x2 = readIntegerOperand(machine);
  const std::int16_t y2 = readIntegerOperand(machine);
  Slot& slot = machine.current();
  slot.winX1 = x1;
  slot.winY1 = y1;
  slot.winX2 = x2;
  slot.winY2 = y2;
  machine.commandHandled = true;
}

void commandReWin(Machine& machine, Step&) {
  drawWindow(machine);
  machine.commandHandled = true;
}

// The opening animation: the face colour grows from the window's centre,
// one pixel to each side per pass and vertically in proportion, until it
// fills the window or half a second has passed.
void commandNewWin(Machine& machine, Step& step) {
  if (machine.drawing.fastVideo) {
    step.ended = true;  // nothing drawn, and the command does not count as handled
    return;
  }
  const FigureRect window = wholeWindow(machine);
  const int centreX = roundOrRaise(float(window.x2) / 2);
  const int centreY = roundOrRaise(float(window.y2) / 2);
  // A window less than two pixels wide has no passes to make.
  if (centreX > 0) {
    const float stepHeight = float(window.y2) / float(centreX);
    float reach = 0;
    const Clock& clock = machine.pc.clock;
    const float started = clock.timeOfDaySeconds();
    for (int pass = 1; pass <= centreX; ++pass) {
      reach += stepHeight;
      const int half = roundOrRaise(reach / 2);
      fillFigureBox(machine, centreX, centreY - half, centreX + pass, centreY + half, ram_cell::FACE);
      fillFigureBox(machine, centreX, centreY - half, centreX - pass, centreY + half, ram_cell::FACE);
      if (clock.timeOfDaySeconds() - started > OPENING_SECONDS) break;
    }
  }
  machine.commandHandled = true;
}

void commandWinStyle(Machine& machine, Step&) {
  machine.winStyle = readIntegerOperand(machine);
  machine.commandHandled = true;
}

void commandMoveFixed(Machine& machine, Step&) {
  machine.current().windowFixed = true;
  machine.commandHandled = true;
}

void commandMoveFree(Machine& machine, Step&) {
  machine.current().windowFixed = false;
  machine.commandHandled = true;
}

}  // namespace

bool pointerHitsRect(const Machine& machine, int x1, int y1, int x2, int y2) {
  for (int above = MAX_SLOTS; above > machine.curSlot; --above) {
    const Slot& slot = machine.slots[std::size_t(above)];
    if (containsPointer(machine, slot.winX1, slot.winY1, slot.winX2, slot.winY2)) return false;
  }
  return containsPointer(machine, x1, y1, x2, y2);
}

void drawWindow(Machine& machine) {
  const FigureRect window = wholeWindow(machine);
  if (machine.winStyle == window_style::RAISED) {
    fillFigureBoxes(machine, RAISED_FACE_AND_STRIP, window);
    drawRaisedFrame(machine, window.x1, window.y1, window.x2, window.y2);
    drawFigureLines(machine, RAISED_TITLE_STRIPES, window);
    drawFigureLines(machine, RAISED_CLOSE_BOX, window);
    return;
  }
  if (machine.winStyle == window_style::FLAT) fillFigureBoxes(machine, FLAT_WINDOW, window);
  fillFigureBoxes(machine, CLOSE_BOX_DASH, window);
}

void registerWindowCommands(HandlerTable& table) {
  table[std::size_t(CommandId::Win)] = commandWin;
  table[std::size_t(CommandId::ReWin)] = commandReWin;
  table[std::size_t(CommandId::NewWin)] = commandNewWin;
  table[std::size_t(CommandId::WinStyle)] = commandWinStyle;
  table[std::size_t(CommandId::MoveFixed)] = commandMoveFixed;
  table[std::size_t(CommandId::MoveFree)] = commandMoveFree;
}

}  // namespace kemt
