#pragma once
// The PC's clock: machine time since start, and the time of day and date as
// DOS reports them. The time of day moves in steps of the timer tick
// (1193180 / 65536 Hz, about 18.2 Hz) like the BIOS tick counter.
#include <cstdint>
#include <string>

namespace kemt {

enum class ClockMode {
  Virtual,  // advances only by command fetches and by jumps over waits: deterministic
  // Advances by a pace per fetched command and by forward jumps, which the
  // front end sets to follow the host's steady clock (followHost), or a
  // replay sets from a recording: every time the machine sees can be
  // logged and given again.
  Paced,
};

// What the machine does while a paced clock follows the host's clock.
enum class MachineActivity {
  Running,  // fetching commands: the pace follows the host, time jumps only when far behind
  Waiting,  // idle in a wait: time jumps to the host's, to the millisecond
};

struct CalendarDate {
  int year = 2000;
  int month = 1;
  int day = 1;
};

class Clock {
 public:
  static constexpr int64_t FETCH_MICROS = 10;  // virtual time per fetched command line
  static constexpr int64_t NEVER = INT64_MAX;
  // A pace counts in 2^-32 µs per fetched command.
  static constexpr int PACE_FRACTION_BITS = 32;
  // The pace a paced clock starts with: 1/16 µs per command, until it has
  // measured the host.
  static constexpr uint64_t FIRST_PACE = uint64_t(1) << (PACE_FRACTION_BITS - 4);

  Clock(ClockMode mode, int startSecondOfDay, CalendarDate startDate);

  ClockMode mode() const { return mode_; }
  // Microseconds of machine time since the machine started.
  int64_t nowMicros() const { return virtualMicros_; }
  // One command line was fetched: virtual time moves on by FETCH_MICROS,
  // paced time by the pace.
  void countFetch() {
    if (mode_ == ClockMode::Virtual) {
      virtualMicros_ += FETCH_MICROS;
    } else if (mode_ == ClockMode::Paced) {
      paceCarry_ += pace_;
      virtualMicros_ += int64_t(paceCarry_ >> PACE_FRACTION_BITS);
      paceCarry_ &= (uint64_t(1) << PACE_FRACTION_BITS) - 1;
      ++fetchesMeasured_;
    }
  }
  // Virtual or paced time jumps forward to the given machine time (never
  // backwards); a paced clock drops the part of a microsecond it carried.
  void jumpTo(int64_t micros);
  // The host's time stands still for a paced clock from here until
  // resume(): following the host, it meets the moment the host's clock
  // stopped. Virtual time stands still without it.
  void pause();
  // The host's time goes on from where pause() stopped it, leaving out the
  // host time in between.
  void resume();

  // A paced clock's pace in 2^-32 µs per fetched command (0 for the others).
  uint64_t pace() const { return mode_ == ClockMode::Paced ? pace_ : 0; }
  // Sets a paced clock's pace; at least 1.
  void setPace(uint64_t pace);
  // Brings a paced clock toward the host's steady clock, as the front end
  // does at each turn it is given. Waiting, time jumps to the host's time in
  // whole milliseconds. Running, the host's time per command is measured,
  // and after each PACE_INTERVAL_MICROS the pace becomes the one that meets
  // the host's time again one interval later, unless time is within
  // DRIFT_MICROS of the host's and the pace would hardly change: few changes
  // to log. Time jumps only when it fell STALL_MICROS behind; ahead of the
  // host by more than DRIFT_MICROS it takes the first pace again, which all
  // but stops it, until the host has caught up and been measured anew.
  void followHost(MachineActivity activity);
  static constexpr int64_t PACE_INTERVAL_MICROS = 1'000'000;
  static constexpr int64_t DRIFT_MICROS = 10'000;
  static constexpr int64_t STALL_MICROS = 100'000;

  // Seconds since midnight at tick resolution, as DOS programs read them.
  float timeOfDaySeconds() const { return timeOfDayAt(nowMicros()); }
  // Seconds at tick resolution on a scale that does not restart at midnight:
  // day number × 86400 plus the time of day. Waits and the statistics measure
  // with it, so they behave across midnight as at any other time.
  double steadySeconds() const { return steadySecondsAt(nowMicros()); }
  // The first machine time at which steadySeconds() is greater than value.
  int64_t microsWhenSteadyExceeds(double value) const;

  std::string timeText() const;  // hh:mm:ss
  std::string dateText() const;  // mm-dd-yyyy

 private:
  float timeOfDayAt(int64_t micros) const;
  double steadySecondsAt(int64_t micros) const;

  ClockMode mode_;
  int64_t startOffsetMicros_;  // microseconds from the start day's midnight to machine time 0
  CalendarDate startDate_;
  // The host's steady clock in microseconds since the clock was made.
  int64_t realMicros() const;

  int64_t virtualMicros_ = 0;
  int64_t realStartNanos_ = 0;
  int64_t pausedAtNanos_ = -1;  // the host's steady time when pause() stopped the clock; -1: running
  uint64_t pace_ = FIRST_PACE;
  uint64_t paceCarry_ = 0;  // the part of a microsecond the pace has added up
  // The paced clock's measure of the host: the host's time when the pace
  // last changed, and the commands fetched since.
  int64_t measureStartRealMicros_ = 0;
  int64_t fetchesMeasured_ = 0;
};

}  // namespace kemt
