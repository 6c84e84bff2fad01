#pragma once
// The commands of sound.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable WAVE_COMMANDS;

}  // namespace kemt
