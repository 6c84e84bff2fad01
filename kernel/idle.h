#pragma once
// The idle rule. Every so often the machine notes, for each program, the
// line it is about to run and its variables and window; then it watches
// each program come back to that line. A program that comes back with the
// same state has only polled on its way round. When every program has, and
// what all of them see alike (the data cells, the screen, the pointer, the
// keys, what was done with files, the shared settings) has not changed either, the
// machine sleeps until outside input comes or until the next moment at which
// something can change by itself: the next tick of the clock that programs
// read, the statistics tick, the next sound block or note. A program that
// computes changes its state on every round and never sleeps. On a virtual
// clock the machine does not sleep; it ends the run instead when nothing
// but input could change it (no program read the clock or listed a folder
// during the look, no sound is under way, the statistics are not shown)
// and the front end has no input left to give.
#include <cstdint>

#include "kernel/base/machine.h"

namespace kemt {

// Commands between two looks while the machine is busy; how long a look
// waits for every program to come round before it gives up.
constexpr std::int64_t BUSY_CHECK_INTERVAL_COMMANDS = 262'144;
constexpr std::int64_t LOOK_LIMIT_COMMANDS = 8'192;

// Starts the watch, which acts on an idle machine as `action` says.
void startIdleWatch(Machine& machine, IdleAction action);
// Watches the step about to run in the current slot; acts when the machine
// turns out to be idle, and sets the next look.
void checkIdle(Machine& machine);
// Runs before every step, so it is one comparison until a look is due.
inline void watchForIdle(Machine& machine) {
  if (machine.commandsFetched >= machine.idleWatch.nextCheckFetch) [[unlikely]] checkIdle(machine);
}

}  // namespace kemt
