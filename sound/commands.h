#pragma once
// The commands of sound: tones, music, waves and clips.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable CLIP_COMMANDS;
extern const CommandTable MUSIC_COMMANDS;
extern const CommandTable WAVE_COMMANDS;

}  // namespace kemt
