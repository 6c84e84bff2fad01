#include "gui/mouse.h"

#include "gfx/primitives.h"
#include "kernel/base/machine.h"
#include "lang/data_cells.h"
#include "lang/dispatch.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr int MOUSE_INTERRUPT = 0x33;

void commandSetMouse(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  const Slot& slot = machine.current();
  setPointerPos(machine, slot.winX1 + x, slot.winY1 + y);
  machine.commandHandled = true;
}

void commandMouseWin(Machine& machine, Step&) {
  const int x1 = readIntegerOperand(machine);
  const int y1 = readIntegerOperand(machine);
  const int x2 = readIntegerOperand(machine);
  const int y2 = readIntegerOperand(machine);
  const Slot& slot = machine.current();
  setPointerRange(machine, slot.winX1 + x1, slot.winY1 + y1, slot.winX1 + x2, slot.winY1 + y2);
  machine.commandHandled = true;
}

void commandShowMouse(Machine& machine, Step&) {
  showPointer(machine);
  machine.commandHandled = true;
}

void commandMousePoint(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  const std::size_t targetLine = readLineIndex(machine);
  const OperandWord target = machine.current().programText.facts(targetLine).word;
  PointerHidden pointer(machine);
  // In window style 3 no pixel is read: the colour of the last read stays.
  const Slot& slot = machine.current();
  if (machine.winStyle != 3) getPixel(machine, slot.winX1 + x, slot.winY1 + y);
  if (target == OperandWord::SetCol) machine.drawing.currentColour = machine.drawing.pixelColour;
  if (isNumberVariable(target)) numberVariable(machine, target) = machine.drawing.pixelColour;
  machine.commandHandled = true;
}

}  // namespace

void interruptThunk(Machine& machine, int interruptNumber, int ax, int bx, int cx, int dx) {
  RegisterBlock registers;
  registers.ax = std::uint16_t(ax);
  registers.bx = std::uint16_t(bx);
  registers.cx = std::uint16_t(cx);
  registers.dx = std::uint16_t(dx);
  machine.pc.interrupt(interruptNumber, registers);
  machine.mouseState.mouseX = std::int16_t(registers.cx);
  machine.mouseState.mouseY = std::int16_t(registers.dx);
  machine.mouseState.mouseButtons = registers.bx;
}

void pollMouse(Machine& machine) {
  interruptThunk(machine, MOUSE_INTERRUPT, 3, 0, 0, 0);
  machine.dataCells.ramCells[ram_cell::MOUSE_BUTTONS] = machine.mouseState.mouseButtons;
}

void showPointer(Machine& machine) { interruptThunk(machine, MOUSE_INTERRUPT, 1, 0, 0, 0); }

void hidePointer(Machine& machine) { interruptThunk(machine, MOUSE_INTERRUPT, 2, 0, 0, 0); }

void setPointerPos(Machine& machine, int x, int y) {
  interruptThunk(machine, MOUSE_INTERRUPT, 4, 0, x, y);
}

void setPointerRange(Machine& machine, int x1, int y1, int x2, int y2) {
  interruptThunk(machine, MOUSE_INTERRUPT, 7, 0, x1, x2);
  interruptThunk(machine, MOUSE_INTERRUPT, 8, 0, y1, y2);
}

bool isLeftButtonDown(const Machine& machine) { return (machine.mouseState.mouseButtons & 1) == 1; }

void registerMouseCommands(HandlerTable& table) {
  table[std::size_t(CommandId::SetMouse)] = commandSetMouse;
  table[std::size_t(CommandId::MouseWin)] = commandMouseWin;
  table[std::size_t(CommandId::ShowMouse)] = commandShowMouse;
  table[std::size_t(CommandId::MousePoint)] = commandMousePoint;
}

}  // namespace kemt
