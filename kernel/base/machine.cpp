#include "kernel/base/machine.h"

#include <bit>

namespace kemt {

void Machine::setRunning(int slot, bool running) {
  slots[std::size_t(slot)].running = running;
  if (running) {
    runningMask_ |= 1u << slot;
  } else {
    runningMask_ &= ~(1u << slot);
  }
}

int Machine::nextRunningSlot(int after) const {
  constexpr std::uint32_t SCHEDULED = ((1u << (LAST_SCHEDULED_SLOT + 1)) - 1) & ~1u;
  const std::uint32_t candidates = runningMask_ & SCHEDULED;
  if (candidates == 0) return 0;
  // Slots above `after` first, then from slot 1 upwards.
  const std::uint32_t above = after >= LAST_SCHEDULED_SLOT ? 0 : candidates & ~((2u << after) - 1);
  return std::countr_zero(above != 0 ? above : candidates);
}

}  // namespace kemt
