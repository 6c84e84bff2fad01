#pragma once
// The end of a run after a run-time error: the fatal error screen.
#include <string_view>

namespace kemt {

class Machine;

// Shows the fatal error screen, reports it on the terminal, waits for a key
// and ends the run. A host's reason for the failure, such as "No space left
// on device", follows the context on the terminal's line only.
[[noreturn]] void fatalErrorScreen(Machine& machine, std::string_view hostReason = {});

}  // namespace kemt
