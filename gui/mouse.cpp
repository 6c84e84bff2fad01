/*
 * Drives the mouse driver through one register-based call whose returned registers replace the
 * stored mouse state. Showing, hiding or moving the pointer therefore disturbs that state too, so
 * poll again before relying on it.
 */
#include "gui/mouse.h"

#include "kernel/base/machine.h"
#include "lang/data_cells.h"
#include "platform/bios/service_numbers.h"

namespace kemt {
void interruptThunk(Machine& machine, int interruptNumber, int ax, int bx, int cx, int dx) {
  RegisterBlock registers;
  registers.ax = std::uint16_t(ax);
  registers.bx = std::uint16_t(bx);
  registers.cx = std::uint16_t(cx);
  registers.dx = std::uint16_t(dx);
  machine.pc.interrupt(interruptNumber, registers);
  // Position is read as signed: 0xFFFF becomes -1, not 65535.
  machine.mouseState.mouseX = std::int16_t(registers.cx);
  machine.mouseState.mouseY = std::int16_t(registers.dx);
  machine.mouseState.mouseButtons = registers.bx;
}

void showPointer(Machine& machine) {
  interruptThunk(machine, interrupt::MOUSE_DRIVER, mouse_function::SHOW_POINTER, 0, 0, 0);
}

void hidePointer(Machine& machine) {
  interruptThunk(machine, interrupt::MOUSE_DRIVER, mouse_function::HIDE_POINTER, 0, 0, 0);
}

void setPointerPos(Machine& machine, int x, int y) {
  interruptThunk(machine, interrupt::MOUSE_DRIVER, mouse_function::SET_POSITION, 0, x, y);
}

// Each driver function limits one axis, with its lower bound in CX and upper bound in DX.
void setPointerRange(Machine& machine, int x1, int y1, int x2, int y2) {
  interruptThunk(machine, interrupt::MOUSE_DRIVER, mouse_function::SET_HORIZONTAL_RANGE, 0, x1, x2);
  interruptThunk(machine, interrupt::MOUSE_DRIVER, mouse_function::SET_VERTICAL_RANGE, 0, y1, y2);
}


}  // namespace kemt
