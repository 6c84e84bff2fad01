#pragma once
// The commands of the language: jumps and conditions, variables and
// arithmetic, the data cells and port output, files and directories.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable CONTROL_FLOW_COMMANDS;
extern const CommandTable VARIABLE_COMMANDS;
extern const CommandTable DATA_CELL_COMMANDS;
extern const CommandTable FILE_COMMANDS;

}  // namespace kemt
