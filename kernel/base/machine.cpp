/*
 * Keeps three records of which slots run in step: the slot's flag, the bit mask and the successor
 * table, all changed through setRunning(), which endProgram() also uses.
 */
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
  // Bits 1 to 19, so slots 0 and 20 are never handed out as a next slot.
  constexpr std::uint32_t SCHEDULED = ((1u << (LAST_SCHEDULED_SLOT + 1)) - 1) & ~1u;
  const std::uint32_t candidates = runningMask_ & SCHEDULED;
  for (int after = 0; after <= MAX_SLOTS; ++after) {
    // Slots above `after` first, then from slot 1 upwards.
    const std::uint32_t above = after >= LAST_SCHEDULED_SLOT ? 0 : candidates & ~((2u << after) - 1);
    // With slots 3 and 7 running, after 3 the mask clears bits 0 to 3 and leaves 7; after 7
    // nothing is left above, so the search wraps to 3.
    nextRunning_[std::size_t(after)] =
        std::uint8_t(candidates == 0 ? 0 : std::countr_zero(above != 0 ? above : candidates));
  }
}

void Machine::endProgram(int slot, ProgramEnd how) {
  constexpr std::int16_t OFF_SCREEN = -20;
  Slot& ended = slots[std::size_t(slot)];
  if (how != ProgramEnd::Closed) pc.files.close(slot);
  if (how == ProgramEnd::Killed) {
    ended.winX1 = ended.winY1 = ended.winX2 = ended.winY2 = OFF_SCREEN;
  } else {
    ended.winX1 = ended.winY1 = ended.winX2 = ended.winY2 = 0;
    ended.windowFixed = false;
  }
  ended.nextLine = 0;
  // Has to come before the program text is replaced, since a borrowed text points into it.
  errorContext.keepAppendedText();  // it may name a line of the text that goes
  ended.programText = ProgramText();
  ended.fileName.clear();
  ended.sourceFile.clear();
  ended.lastCommandLine = 0;
  setRunning(slot, false);
  ended.numbers = {};
  ended.texts = {};
  repairFlag = true;
}

}  // namespace kemt
