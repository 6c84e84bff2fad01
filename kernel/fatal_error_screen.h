#pragma once
// The end of a run after a run-time error: the fatal error screen.
namespace kemt {

class Machine;

// Shows the fatal error screen, reports it on the terminal, waits for a key
// and ends the run.
[[noreturn]] void fatalErrorScreen(Machine& machine);

}  // namespace kemt
