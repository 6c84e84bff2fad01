#pragma once
// Running one command line: matching its keyword, calling the command, and
// the capture of unknown lines into the data cells.
#include <cstddef>

#include "kernel/base/command_table.h"

namespace kemt {

// Runs the command of a fetched line of the executing program: apostrophe
// processing while the capture is on, the keyword's command, and the capture
// of a line no command handled.
void executeCommand(Machine& machine, Step& step, std::size_t line);

}  // namespace kemt
