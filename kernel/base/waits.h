#pragma once
// The places where the machine waits: for a key, for a key or a moment, for
// time to pass. They hand the waiting to the front end, which sleeps in real
// time or jumps the virtual clock, so no wait spins a host core.
#include <algorithm>
#include <cstdint>
#include <string>

#include "kernel/base/machine.h"

namespace kemt {

// Takes a key, waiting as long as it takes.
std::string waitForKey(Machine& machine);
// Takes a key, waiting until the clock's steady seconds pass `limit`; empty when none came.
std::string waitForKeyUntil(Machine& machine, double limit);
// Waits until the clock's steady seconds pass `limit`, calling `eachPass` at
// least once and again whenever the wait resumes.
template <typename EachPass>
void waitUntilSteady(Machine& machine, double limit, EachPass eachPass) {
  Clock& clock = machine.pc.clock;
  for (;;) {
    eachPass();
    machine.pc.poll();
    if (clock.steadySeconds() > limit) return;
    machine.pc.idleUntil(clock.microsWhenSteadyExceeds(limit), WakeOn::DeadlineOnly);
  }
}

// Waits until machine time reaches `micros`, calling `eachPass` at least
// once and again whenever the wait resumes. It wakes at each change of the
// speaker's queued notes, so they reach the speaker on time in real time too.
template <typename EachPass>
void waitUntilMicros(Machine& machine, std::int64_t micros, EachPass eachPass) {
  Clock& clock = machine.pc.clock;
  for (;;) {
    eachPass();
    machine.pc.poll();
    if (clock.nowMicros() >= micros) return;
    machine.pc.idleUntil(std::min(micros, machine.pc.speaker.nextChangeMicros()),
                         WakeOn::DeadlineOnly);
  }
}

// Runs `eachPass` and, for as long as it returns true, lets time pass until
// the mouse or the keyboard changes and runs it again. There is no
// deadline: the user's hold on the mouse ends it.
template <typename EachPass>
void waitForInputWhile(Machine& machine, EachPass eachPass) {
  while (eachPass()) machine.pc.idleUntil(Clock::NEVER, WakeOn::InputOrDeadline);
}

}  // namespace kemt
