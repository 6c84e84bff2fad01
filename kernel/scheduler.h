#pragma once
// The program entry, the scheduler loop and the frame of one interpreter step.
#include <string>

#include "kernel/base/machine.h"

namespace kemt {

// Shows the usage text for an empty command line, or loads the program it
// names into slot 1 and runs the scheduler loop. Returns only by Halt.
[[noreturn]] void runFirstProgram(Machine& machine, const std::string& commandLine);

// Runs programs round robin for ever: one interpreter step of the next
// running slot at a time.
[[noreturn]] void schedulerLoop(Machine& machine);

// One step of the current slot, `slot`: one command, or a whole block.
void interpretStep(Machine& machine, Slot& slot);

// Measures the command rate and the program sizes, and shows them when asked to.
void statisticsTick(Machine& machine);
// Starts the half second after which the next statistics tick is due.
void restartStatisticsInterval(Machine& machine);

}  // namespace kemt
