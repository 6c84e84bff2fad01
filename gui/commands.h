#pragma once
// The commands of windows and input: the mouse pointer, windows, boxes and
// sliders, cursor fields and text input.
#include "kernel/base/command_table.h"

namespace kemt {

extern const CommandTable MOUSE_COMMANDS;
extern const CommandTable WINDOW_COMMANDS;
extern const CommandTable WIDGET_COMMANDS;
extern const CommandTable CURSOR_FIELD_COMMANDS;

}  // namespace kemt
