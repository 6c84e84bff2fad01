#pragma once
// Loading programs into slots, starting further programs and ending them.
#include <string>

#include "kernel/base/machine.h"

namespace kemt {

constexpr std::size_t MAX_PROGRAM_BYTES = 7000;  // the largest file KEXEXEC starts

// Reads the open file line by line into the slot's text, each line followed
// by LINE_END. An empty file fails on its first read: a run-time error.
void loadProgramFile(Machine& machine, int fileNumber, int slot);

// The reset of a slot that "CLOSE" makes.
void closeSlot(Machine& machine, int slot);
// The reset of a slot that the task manager's close makes: the slot's file
// channel closed and the window moved off the screen; windowFixed and the
// counters stay.
void killSlot(Machine& machine, int slot);

}  // namespace kemt
