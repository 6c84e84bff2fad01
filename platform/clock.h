#pragma once
// The PC's clock: machine time since start, and the time of day and date as
// DOS reports them. The time of day moves in steps of the timer tick
// (1193180 / 65536 Hz, about 18.2 Hz) like the BIOS tick counter.
#include <cstdint>
#include <string>

namespace kemt {

enum class ClockMode {
  Virtual,  // advances only by command fetches and by jumps over waits: deterministic
  Real,     // follows the host's steady clock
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

  Clock(ClockMode mode, int startSecondOfDay, CalendarDate startDate);

  ClockMode mode() const { return mode_; }
  // Microseconds of machine time since the machine started.
  int64_t nowMicros() const;
  // One command line was fetched: virtual time moves on by FETCH_MICROS.
  void countFetch() {
    if (mode_ == ClockMode::Virtual) virtualMicros_ += FETCH_MICROS;
  }
  // Virtual time jumps forward to the given machine time (never backwards).
  void jumpTo(int64_t micros);
  // Real time stands still from here until resume(): a paused clock reads the
  // moment it stopped. Virtual time stands still without it.
  void pause();
  // Real time goes on from where pause() stopped it, leaving out the host
  // time in between.
  void resume();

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
  int64_t virtualMicros_ = 0;
  int64_t realStartNanos_ = 0;
  int64_t pausedAtNanos_ = -1;  // the host's steady time when pause() stopped the clock; -1: running
};

}  // namespace kemt
