#pragma once
// The window manager, run by the scheduler between interpreter steps: it
// drags a window by its title strip, closes a program by its window's close
// box, and, when a repair is due, sends every running program to the lines
// after its "REPAIR" line, where it redraws its own window.
#include "gui/mouse.h"
#include "kernel/base/machine.h"

namespace kemt {

// The part of windowManagerStep that runs while the left button is down, a
// repair is due or a clip is active.
void windowManagerWork(Machine& machine, int lastSlot);

// One pass over the mouse: a drag or a close, else the repair pass when one
// is due. Only the window of `lastSlot`, the slot that ran the previous
// step, can be dragged; no close box is looked for after a step of slot 1.
// Then, while a clip is active, one call of the clip painter. Runs before
// every step, so it is inline up to the poll and three tests; true when it
// did more, which may have ended programs.
inline bool windowManagerStep(Machine& machine, int lastSlot) {
  pollMouse(machine);
  if (!isLeftButtonDown(machine) && !machine.repairFlag && !machine.sound.clip.active) [[likely]] return false;
  windowManagerWork(machine, lastSlot);
  return true;
}

// Sends every running program, in slot order, to the line after its first
// "REPAIR" line; a program without one is a run-time error.
void repairPass(Machine& machine);

}  // namespace kemt
