/*
 * Waiting for a key is a loop of poll, take, check the limit and idle, so a key already there wins
 * over a limit that has passed.
 */
#include "kernel/base/waits.h"

#include <limits>

namespace kemt {

std::string waitForKey(Machine& machine) {
  return waitForKeyUntil(machine, std::numeric_limits<double>::infinity());
}

std::string waitForKeyUntil(Machine& machine, double limit) {
  Pc& pc = machine.pc;
  for (;;) {
    pc.poll();
    if (const KeyText key = pc.keyboard.takeKey(); !key.empty()) return std::string(key.view());
    if (pc.clock.steadySeconds() > limit) return {};
    idleInWait(machine, pc.clock.microsWhenSteadyExceeds(limit), WakeOn::InputOrDeadline);
  }
}

}  // namespace kemt
