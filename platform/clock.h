#pragma once
// The PC's clock: machine time since start, and the time of day and date as
// DOS reports them. The time of day moves in steps of the timer tick
// (1193180 / 65536 Hz, about 18.2 Hz) like the BIOS tick counter.
#include <cstdint>
#include <optional>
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
  Waiting,  // idle in a wait: time jumps to the host's, to the millisecond, never past the wait's end
};

// The host's steady clock as a paced clock reads it. The front ends use the
// host's own (steadyHostTime); tests give a clock of their own, so that the
// pacing can be driven at any speed of commands without waiting for it.
class HostTime {
 public:
  virtual ~HostTime() = default;
  // Nanoseconds on a clock that never goes back.
  virtual int64_t steadyNanos() const = 0;
};
const HostTime& steadyHostTime();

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

  // `hostTime` outlives the clock and its copies.
  Clock(ClockMode mode, int startSecondOfDay, CalendarDate startDate,
        const HostTime& hostTime = steadyHostTime());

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
  // The pace at which machine time passes one second per `commandsPerSecond`
  // fetched commands (clamped to LEAST_SPEED..MOST_SPEED).
  static uint64_t paceOfSpeed(int64_t commandsPerSecond);
  // The commands per second that a pace gives one second of machine time (at most MOST_SPEED).
  static int64_t speedOfPace(uint64_t pace);
  static constexpr int64_t LEAST_SPEED = 1;
  static constexpr int64_t MOST_SPEED = 10'000'000'000;
  // Fixes a paced clock's pace at a speed in commands per second: from then
  // on followHost() changes no pace and makes no jump while the machine
  // runs, and the front end holds the machine back so that it does not run
  // ahead of the host (see hostMicros()). Nothing lets the pace follow the
  // host again, measured anew.
  void fixSpeed(std::optional<int64_t> commandsPerSecond);
  std::optional<int64_t> fixedSpeed() const { return fixedSpeed_; }

  // Brings a paced clock toward the host's steady clock, as the front end
  // does at each turn it is given, at least every few milliseconds of host
  // and of machine time. Waiting, time jumps to the host's time in whole
  // milliseconds, but not past `waitEndMicros`, the machine time at which the
  // wait ends, so that a wait ends at its own time as it does on a virtual
  // clock. Running, the host's time per command is measured, and after each
  // PACE_INTERVAL_MICROS the pace becomes the one that meets the host's time
  // again one interval later, unless time is within DRIFT_MICROS of the
  // host's and the pace would hardly change: few changes to log. Time more
  // than DRIFT_MICROS behind takes a new pace sooner, after a tenth of the
  // interval (at once for commands that became much slower), and jumps only
  // when it fell STALL_MICROS behind. Found ahead of the host by more
  // than AHEAD_MICROS, time stands still (the least pace) until the host has
  // caught up, and then takes the pace measured meanwhile: machine time
  // never runs ahead of the host's by more than AHEAD_MICROS and what the
  // machine does between two turns.
  void followHost(MachineActivity activity, int64_t waitEndMicros = NEVER);
  static constexpr int64_t PACE_INTERVAL_MICROS = 1'000'000;
  static constexpr int64_t DRIFT_MICROS = 10'000;
  static constexpr int64_t STALL_MICROS = 100'000;
  static constexpr int64_t AHEAD_MICROS = 1'000;
  // The host's steady time in microseconds since the clock was made,
  // without the time it was paused: the time a paced clock follows.
  int64_t hostMicros() const;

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
  const HostTime* hostTime_;

  // How a paced clock that follows the host chooses its pace now.
  enum class PaceState {
    Unmeasured,  // the first pace, until the host has been measured a little
    Following,   // a measured pace, measured again after each interval
    Standing,    // the least pace: time waits for the host to catch up
  };
  // The host's time per command fetched since the measure began.
  double microsPerFetchSince(int64_t hostNow) const;
  // That time per command as a pace, with a correction that meets the
  // host's time one interval later.
  uint64_t measuredPace(int64_t hostNow, int64_t behind) const;
  // Follows the host at this pace from now on, and begins a new measure.
  void followWithPace(uint64_t pace, int64_t hostNow);
  void restartMeasure(int64_t hostNow);

  int64_t virtualMicros_ = 0;
  int64_t realStartNanos_ = 0;
  int64_t pausedAtNanos_ = -1;  // the host's steady time when pause() stopped the clock; -1: running
  uint64_t pace_ = FIRST_PACE;
  uint64_t paceCarry_ = 0;  // the part of a microsecond the pace has added up
  PaceState paceState_ = PaceState::Unmeasured;
  std::optional<int64_t> fixedSpeed_;
  // The paced clock's measure of the host: the host's time when the pace
  // last changed, and the commands fetched since.
  int64_t measureStartHostMicros_ = 0;
  int64_t fetchesMeasured_ = 0;
};

// Stops the host's time for a clock from its making to its end (pause()
// and resume()), so that a hold ends also when the run ends meanwhile.
class ClockHold {
 public:
  explicit ClockHold(Clock& clock) : clock_(clock) { clock_.pause(); }
  ~ClockHold() { clock_.resume(); }
  ClockHold(const ClockHold&) = delete;
  ClockHold& operator=(const ClockHold&) = delete;

 private:
  Clock& clock_;
};

}  // namespace kemt
