#pragma once
// The end of a run after a run-time error: the fatal error screen.
#include <string_view>

namespace kemt {

class Machine;

// Shows the fatal error screen, reports it on the terminal, waits for a key
// and ends the run. The error's reason in plain words, such as "X is not a
// note, at character 4", follows the context on the terminal's line only,
// and stays in the machine for the dump.
[[noreturn]] void fatalErrorScreen(Machine& machine, std::string_view reason = {});

}  // namespace kemt
