#pragma once
// Loading a program file into a slot.
#include <string>

#include "kernel/base/machine.h"

namespace kemt {

constexpr std::size_t MAX_PROGRAM_BYTES = 7000;  // the largest file KEXEXEC starts

// Reads the open file line by line into the slot's text, each line followed
// by LINE_END. An empty file fails on its first read: a run-time error.
void loadProgramFile(Machine& machine, int fileNumber, int slot);

}  // namespace kemt
