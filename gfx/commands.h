#pragma once
// The commands of graphics and text: screen modes, palette and drawing,
// the font, the text cursor and pictures.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable DRAWING_COMMANDS;
extern const CommandTable FONT_COMMANDS;
extern const CommandTable TEXT_CURSOR_COMMANDS;
extern const CommandTable BITMAP_COMMANDS;

}  // namespace kemt
