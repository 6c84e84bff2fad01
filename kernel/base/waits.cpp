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
    if (std::string key = pc.keyboard.takeKey(); !key.empty()) return key;
    if (pc.clock.steadySeconds() > limit) return {};
    pc.idleUntil(pc.clock.microsWhenSteadyExceeds(limit), WakeOn::InputOrDeadline);
  }
}

}  // namespace kemt
