#pragma once
// What the machine keeps to notice that it is idle: every program only
// polls (the mouse, keys, the clock) and nothing they can see changes. It
// looks every so many fetched commands, a count and not a time, so that a
// replay finds the machine idle at the same commands.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "kernel/base/slot_table.h"

namespace kemt {

// What an idle machine does. In a window it sleeps until something can
// change. On a virtual clock, where every wait jumps instead, it runs on,
// unless only input could ever change it and the front end has none left to
// give: then waiting would never end, and the run ends.
enum class IdleAction { Sleep, EndWithoutInput };

struct IdleWatch {
  IdleAction action = IdleAction::Sleep;
  // The count of fetched commands at which the machine is looked at next.
  std::int64_t nextCheckFetch = std::numeric_limits<std::int64_t>::max();
  // On a virtual clock also the machine time after which a wait makes the
  // next look due, so that programs whose rounds wait are looked at as soon
  // as those that only poll.
  std::int64_t nextCheckMicros = std::numeric_limits<std::int64_t>::max();
  // While armed, each program's line at the look and what it could see
  // there; a program whose state is the same when it comes back to that
  // line has only polled in between.
  bool armed = false;
  // First every program comes round unchanged; then, with what all of them
  // share noted, once more, and what they share must be the same again.
  enum class Phase { Rounds, Confirm } phase = Phase::Rounds;
  std::int64_t armedUntilFetch = 0;
  std::uint32_t armedSlots = 0;    // the running slots when the watch was armed
  std::uint32_t pendingSlots = 0;  // programs that have not come back unchanged yet
  std::uint32_t steppedSlots = 0;  // programs that have run a step since the look began
  std::uint64_t sharedPrint = 0;   // what all programs see alike, when the confirming round began
  std::int64_t outsideReadsAtArm = 0;  // the machine's outside reads when the watch was armed
  std::array<std::size_t, MAX_SLOTS + 1> anchorLine{};
  std::array<std::uint64_t, MAX_SLOTS + 1> slotPrint{};
};

}  // namespace kemt
