// The window commands: the rectangle, the frame, the opening animation, the
// style, whether the window can be dragged, and the request for a repair.
#include "gui/commands.h"

#include "gui/figures.h"
#include "gui/windows.h"
#include "kernel/base/machine.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr double OPENING_SECONDS = 0.5;  // the opening animation stops after this long

void commandWin(Machine& machine, Step&) {
  const Rect window = readRectOperands(machine);  // each edge a 16-bit integer
  Slot& slot = machine.current();
  slot.winX1 = std::int16_t(window.x1);
  slot.winY1 = std::int16_t(window.y1);
  slot.winX2 = std::int16_t(window.x2);
  slot.winY2 = std::int16_t(window.y2);
}

void commandReWin(Machine& machine, Step&) {
  drawWindow(machine, machine.current());
}

// The opening animation: the face colour grows from the window's centre,
// one pixel to each side per pass and vertically in proportion, until it
// fills the window or half a second has passed.
void commandNewWin(Machine& machine, Step& step) {
  if (machine.drawing.fastVideo) {
    step.ended = true;  // nothing drawn, and the command does not count as handled
    return;
  }
  const Rect window = windowArea(machine.current());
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
      fillFigureBox(machine, machine.current(), centreX, centreY - half, centreX + pass, centreY + half, ram_cell::FACE);
      fillFigureBox(machine, machine.current(), centreX, centreY - half, centreX - pass, centreY + half, ram_cell::FACE);
      if (clock.timeOfDaySeconds() - started > OPENING_SECONDS) break;
    }
  }
}

void commandWinStyle(Machine& machine, Step&) {
  machine.winStyle = readIntegerOperand(machine);
}

void commandMoveFixed(Machine& machine, Step&) {
  machine.current().windowFixed = true;
}

void commandMoveFree(Machine& machine, Step&) {
  machine.current().windowFixed = false;
}

void commandDoRepair(Machine& machine, Step&) {
  machine.repairFlag = true;
}

}  // namespace

constexpr CommandEntry WINDOW_ENTRIES[] = {
    {CommandId::Win, commandWin},
    {CommandId::ReWin, commandReWin},
    {CommandId::NewWin, commandNewWin},
    {CommandId::WinStyle, commandWinStyle},
    {CommandId::MoveFixed, commandMoveFixed},
    {CommandId::MoveFree, commandMoveFree},
    {CommandId::DoRepair, commandDoRepair},
};

constinit const CommandTable WINDOW_COMMANDS{WINDOW_ENTRIES};

}  // namespace kemt
