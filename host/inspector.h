#pragma once
// What the inspector shows of a running machine, as lines of code page 437
// text: the machine's time and counters, the running programs with their
// positions and variables, the window list with the style and colours, the
// data cells in use and the open files.
#include <cstddef>
#include <string>
#include <vector>

#include "kernel/base/machine.h"

namespace kemt {

// Whether the machine runs or stands still under the inspector.
enum class RunState { Running, Paused };

constexpr std::size_t INSPECTOR_COLUMNS = 100;

// The inspector's lines, none longer than INSPECTOR_COLUMNS bytes. A heading
// starts in the first column; every other line starts with a blank.
std::vector<std::string> inspectorLines(const Machine& machine, RunState state);

// The machine time as the inspector's title and header show it: "12.345 s".
std::string machineTimeText(const Machine& machine);

}  // namespace kemt
