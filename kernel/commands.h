#pragma once
// The commands of the kernel: starting a further program and ending the executing one.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable PROGRAM_COMMANDS;

}  // namespace kemt
