#include "kernel/idle.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

#include "sound/wave_player.h"

namespace kemt {
namespace {

constexpr std::uint32_t SCHEDULED_SLOTS = ((1u << (LAST_SCHEDULED_SLOT + 1)) - 1) & ~1u;

// Mixes values into one 64-bit number. A collision only lets a busy machine
// sleep until the next clock tick, so a good mix is enough.
class Fingerprint {
 public:
  void add(std::uint64_t value) {
    state_ ^= value + 0x9E3779B97F4A7C15ull + (state_ << 6) + (state_ >> 2);
    state_ *= 0xBF58476D1CE4E5B9ull;
    state_ ^= state_ >> 31;
  }
  void add(std::string_view text) { add(std::hash<std::string_view>{}(text)); }
  template <typename Value>
  void addBytes(std::span<const Value> values) {
    add(std::string_view(reinterpret_cast<const char*>(values.data()), values.size_bytes()));
  }
  std::uint64_t value() const { return state_; }

 private:
  std::uint64_t state_ = 0;
};

std::uint64_t packed(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  return std::uint64_t(std::uint16_t(a)) | std::uint64_t(std::uint16_t(b)) << 16 |
         std::uint64_t(std::uint16_t(c)) << 32 | std::uint64_t(std::uint16_t(d)) << 48;
}

// What one program can see of its own.
std::uint64_t slotFingerprint(const Slot& slot) {
  Fingerprint print;
  print.add(packed(slot.winX1, slot.winY1, slot.winX2, slot.winY2));
  print.add(std::uint64_t(slot.windowFixed));
  print.addBytes(std::span<const float>(slot.numbers));
  for (const std::string& text : slot.texts) print.add(text);
  return print.value();
}

// What every program can see alike.
std::uint64_t sharedFingerprint(const Machine& machine) {
  Fingerprint print;
  print.addBytes(std::span<const float>(machine.dataCells.ramCells));
  for (const std::string& text : machine.dataCells.strRamCells) print.add(text);
  const Pc& pc = machine.pc;
  print.add(pc.video.generation());
  print.add(packed(std::int16_t(pc.mouseDriver.x()), std::int16_t(pc.mouseDriver.y()),
                   std::int16_t(pc.mouseDriver.buttons()), std::int16_t(pc.mouseDriver.hideCount())));
  print.add(std::uint64_t(pc.keyboard.hasKey()));
  print.add(machine.lastKey.view());
  print.add(std::uint64_t(machine.winStyle) | std::uint64_t(machine.repairFlag) << 8 |
            std::uint64_t(machine.unknownCommandMode) << 9 | std::uint64_t(machine.showSysInfo) << 10);
  print.addBytes(std::span<const float>(&machine.calcResult, 1));
  print.add(packed(machine.drawing.currentColour, machine.drawing.pixelColour, machine.drawing.screenMode,
                   machine.drawing.currentBank));
  print.add(machine.fontGlyphs.size());
  print.add(pc.files.operations());
  print.add(std::uint64_t(machine.sound.wave.playing) | std::uint64_t(machine.sound.clip.active) << 1);
  return print.value();
}

// The next moment at which something can change without outside input.
std::int64_t nextChangeMicros(const Machine& machine) {
  const Clock& clock = machine.pc.clock;
  std::int64_t next = clock.microsWhenSteadyExceeds(clock.steadySeconds());  // the next clock tick
  next = std::min(next, machine.statDueMicros);
  next = std::min(next, machine.pc.speaker.nextChangeMicros());
  if (machine.sound.wave.playing) next = std::min(next, soundStepDueMicros(machine));
  return next;
}

// Whether only input could change what the programs see: none looked at
// the clock or the drives' folders during the look, the statistics are not
// on the screen, and no wave or note is under way.
bool onlyInputCanChange(const Machine& machine) {
  return machine.outsideReads == machine.idleWatch.outsideReadsAtArm && !machine.showSysInfo &&
         !machine.sound.wave.playing && machine.pc.speaker.nextChangeMicros() == Clock::NEVER;
}

void arm(Machine& machine) {
  IdleWatch& watch = machine.idleWatch;
  watch.armed = true;
  watch.outsideReadsAtArm = machine.outsideReads;
  watch.phase = IdleWatch::Phase::Rounds;
  watch.armedUntilFetch = machine.commandsFetched + LOOK_LIMIT_COMMANDS;
  watch.armedSlots = machine.runningSlots();
  watch.pendingSlots = watch.armedSlots & SCHEDULED_SLOTS;
  watch.steppedSlots = 1u << machine.curSlot;  // the step about to run is its first
  for (int number = 1; number <= LAST_SCHEDULED_SLOT; ++number) {
    if ((watch.pendingSlots & (1u << number)) == 0) continue;
    const Slot& slot = machine.slots[std::size_t(number)];
    watch.anchorLine[std::size_t(number)] = slot.nextLine;
    watch.slotPrint[std::size_t(number)] = slotFingerprint(slot);
  }
}

// On a virtual clock, the machine time after which a wait makes the next
// look due: as long as the commands between two looks take when they only poll.
void setNextCheckTime(Machine& machine) {
  IdleWatch& watch = machine.idleWatch;
  if (watch.action != IdleAction::EndWithoutInput) return;
  watch.nextCheckMicros = machine.pc.clock.nowMicros() + BUSY_CHECK_INTERVAL_COMMANDS * Clock::FETCH_MICROS;
}

// Ends a look: acts on a machine it found idle, and sets the next look.
void endLook(Machine& machine, bool idle) {
  IdleWatch& watch = machine.idleWatch;
  watch.armed = false;
  const bool sleeps = idle && watch.action == IdleAction::Sleep;
  if (sleeps) {
    machine.pc.idleUntil(nextChangeMicros(machine), WakeOn::InputOrDeadline);
  } else if (idle && onlyInputCanChange(machine) && machine.pc.endsRunWithoutInput()) {
    // A wait for input that will never come: the front end ends the run in it.
    machine.pc.idleUntil(Clock::NEVER, WakeOn::InputOrDeadline);
  }
  // After a sleep the next look starts at once, so that the machine falls
  // asleep again soon after the tick that woke it.
  watch.nextCheckFetch = machine.commandsFetched + (sleeps ? 1 : BUSY_CHECK_INTERVAL_COMMANDS);
  setNextCheckTime(machine);
}

}  // namespace

void startIdleWatch(Machine& machine, IdleAction action) {
  machine.idleWatch = {};
  machine.idleWatch.action = action;
  machine.idleWatch.nextCheckFetch = machine.commandsFetched + BUSY_CHECK_INTERVAL_COMMANDS;
  setNextCheckTime(machine);
}

// Out of line: rare, and inlined it would crowd the registers of every step.
[[gnu::noinline]] void checkIdle(Machine& machine) {
  IdleWatch& watch = machine.idleWatch;
  if (!watch.armed) {
    arm(machine);
    watch.nextCheckFetch = machine.commandsFetched;  // every step until the look ends
    if (watch.pendingSlots == 0) endLook(machine, false);
    return;
  }
  if (machine.commandsFetched >= watch.armedUntilFetch || machine.runningSlots() != watch.armedSlots) {
    endLook(machine, false);
    return;
  }
  const std::size_t number = std::size_t(machine.curSlot);
  const std::uint32_t bit = 1u << number;
  const Slot& slot = machine.slots[number];
  if ((watch.steppedSlots & bit) == 0) {
    // Its first step since the look began: it has not been round yet.
    watch.steppedSlots |= bit;
    return;
  }
  if ((watch.pendingSlots & bit) == 0 || slot.nextLine != watch.anchorLine[number]) return;
  // Back at its line: unchanged, it has only polled; changed, the next
  // round counts, and every program comes round once more.
  const std::uint64_t print = slotFingerprint(slot);
  if (print != watch.slotPrint[number]) {
    watch.slotPrint[number] = print;
    if (watch.phase == IdleWatch::Phase::Confirm) {
      watch.phase = IdleWatch::Phase::Rounds;
      watch.pendingSlots = watch.armedSlots & SCHEDULED_SLOTS;
    }
    return;
  }
  watch.pendingSlots &= ~bit;
  if (watch.pendingSlots != 0) return;
  if (watch.phase == IdleWatch::Phase::Rounds) {
    // Noted where every program has just come round, so a value that a
    // program changes within its round is compared at the same point of it.
    watch.phase = IdleWatch::Phase::Confirm;
    watch.sharedPrint = sharedFingerprint(machine);
    watch.pendingSlots = watch.armedSlots & SCHEDULED_SLOTS;
    return;
  }
  endLook(machine, sharedFingerprint(machine) == watch.sharedPrint);
}

}  // namespace kemt
