#pragma once
// The commands of sound: tones and music on the PC speaker.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable MUSIC_COMMANDS;

}  // namespace kemt
