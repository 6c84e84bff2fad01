#pragma once
// The places where the machine waits: for a key, for a key or a moment, for
// time to pass. They hand the waiting to the front end, which sleeps in real
// time or jumps the virtual clock, so no wait spins a host core.
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "kernel/base/machine.h"

namespace kemt {

// Hands a wait to the front end, and brings the idle rule's next look
// forward when the wait has passed the machine time set for it.
inline void idleInWait(Machine& machine, std::int64_t deadlineMicros, WakeOn wake) {
  machine.pc.idleUntil(deadlineMicros, wake);
  IdleWatch& watch = machine.idleWatch;
  if (machine.pc.clock.nowMicros() >= watch.nextCheckMicros && !watch.armed) {
    watch.nextCheckFetch = std::min(watch.nextCheckFetch, machine.commandsFetched);
  }
}

// Takes a key, waiting as long as it takes.
std::string waitForKey(Machine& machine);
// Takes a key, waiting until the clock's steady seconds pass `limit`; empty when none came.
std::string waitForKeyUntil(Machine& machine, double limit);
// Takes a key, waiting as long as it takes, and runs `eachPass` in every
// round. `eachPass` returns the machine time at which it wants its next
// round (Clock::NEVER for none); the wait resumes by then at the latest.
template <typename EachPass>
std::string waitForKeyPassing(Machine& machine, EachPass eachPass) {
  Pc& pc = machine.pc;
  for (;;) {
    const std::int64_t nextPassMicros = eachPass();
    pc.poll();
    if (const KeyText key = pc.keyboard.takeKey(); !key.empty()) return std::string(key.view());
    idleInWait(machine, nextPassMicros, WakeOn::InputOrDeadline);
  }
}

// Waits until the clock's steady seconds pass `limit`, calling `eachPass` at
// least once and again whenever the wait resumes. An `eachPass` that returns
// a machine time (Clock::NEVER for none) has the wait resume by then too.
template <typename EachPass>
void waitUntilSteady(Machine& machine, double limit, EachPass eachPass) {
  Clock& clock = machine.pc.clock;
  for (;;) {
    std::int64_t wakeMicros = Clock::NEVER;
    if constexpr (std::is_same_v<std::invoke_result_t<EachPass>, std::int64_t>) {
      wakeMicros = eachPass();
    } else {
      eachPass();
    }
    machine.pc.poll();
    if (clock.steadySeconds() > limit) return;
    idleInWait(machine, std::min(wakeMicros, clock.microsWhenSteadyExceeds(limit)), WakeOn::DeadlineOnly);
  }
}

// Tries `ready` until it holds or machine time reaches `deadlineMicros`,
// idling toward the deadline between tries, as a poll of a device's status
// port with a time limit does. False when the deadline came first.
template <typename Ready>
bool waitUntilReady(Machine& machine, std::int64_t deadlineMicros, Ready ready) {
  Pc& pc = machine.pc;
  for (;;) {
    if (ready()) return true;
    if (pc.clock.nowMicros() >= deadlineMicros) return false;
    idleInWait(machine, deadlineMicros, WakeOn::DeadlineOnly);
  }
}

// Waits until machine time reaches `micros`, calling `eachPass` at least
// once and again whenever the wait resumes; `eachPass` returns the machine
// time at which it wants its next round (Clock::NEVER for none). It also
// wakes at each change of the speaker's queued notes, so they reach the
// speaker on time in real time too.
template <typename EachPass>
void waitUntilMicros(Machine& machine, std::int64_t micros, EachPass eachPass) {
  Clock& clock = machine.pc.clock;
  for (;;) {
    const std::int64_t nextPassMicros = eachPass();
    machine.pc.poll();
    if (clock.nowMicros() >= micros) return;
    idleInWait(machine, std::min({micros, nextPassMicros, machine.pc.speaker.nextChangeMicros()}),
               WakeOn::DeadlineOnly);
  }
}

// Runs `eachPass` and, for as long as it returns true, lets time pass until
// the mouse or the keyboard changes, or the machine time `nextPassMicros()`
// names comes, and runs it again. There is no deadline of its own: the
// user's hold on the mouse ends it.
template <typename EachPass, typename NextPass>
void waitForInputWhile(Machine& machine, EachPass eachPass, NextPass nextPassMicros) {
  while (eachPass()) machine.pc.idleUntil(nextPassMicros(), WakeOn::InputOrDeadline);
}
template <typename EachPass>
void waitForInputWhile(Machine& machine, EachPass eachPass) {
  waitForInputWhile(machine, eachPass, [] { return Clock::NEVER; });
}

}  // namespace kemt
