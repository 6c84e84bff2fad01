#pragma once
// The system's access to the mouse driver: every call goes through
// interruptThunk, which copies the CX, DX and BX the driver returns into the
// mouse state, whatever the function. The state is only as fresh as the last call.
#include <bit>
#include <cstdint>

#include "gui/mouse_state.h"
#include "kernel/base/machine.h"
#include "lang/data_cells.h"

namespace kemt {

void interruptThunk(Machine& machine, int interruptNumber, int ax, int bx, int cx, int dx);
// Position and buttons; the buttons also go to data cell 13. The answer of
// interrupt 33h function 3, read from the driver without a register block:
// the window manager polls before every command.
// Each value is stored only when it differs from the one in place: the
// step that follows reads them, and reading a value stored just before
// costs more than comparing it.
inline void pollMouse(Machine& machine) {
  const MouseDriver& driver = machine.pc.mouseDriver;
  MouseState& state = machine.mouseState;
  const MouseState polled{std::int16_t(driver.x()), std::int16_t(driver.y()), driver.buttons()};
  if (state.mouseX != polled.mouseX) state.mouseX = polled.mouseX;
  if (state.mouseY != polled.mouseY) state.mouseY = polled.mouseY;
  if (state.mouseButtons != polled.mouseButtons) state.mouseButtons = polled.mouseButtons;
  // Compared bit for bit, so that a cell holding -0 or not-a-number is written.
  float& cell = machine.dataCells.ramCells[ram_cell::MOUSE_BUTTONS];
  const float buttons = float(polled.mouseButtons);
  if (std::bit_cast<std::uint32_t>(cell) != std::bit_cast<std::uint32_t>(buttons)) cell = buttons;
}
void showPointer(Machine& machine);
void hidePointer(Machine& machine);
void setPointerPos(Machine& machine, int x, int y);
void setPointerRange(Machine& machine, int x1, int y1, int x2, int y2);
// From the state of the last driver call; it does not poll.
inline bool isLeftButtonDown(const Machine& machine) { return (machine.mouseState.mouseButtons & 1) == 1; }

// Hides the pointer for the lifetime of the guard, as every drawing that
// covers more than one pixel does, and shows it again afterwards.
class PointerHidden {
 public:
  explicit PointerHidden(Machine& machine) : machine_(machine) { hidePointer(machine_); }
  ~PointerHidden() { showPointer(machine_); }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  Machine& machine_;
};

}  // namespace kemt
