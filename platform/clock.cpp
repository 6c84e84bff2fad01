#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace kemt {
namespace {

constexpr int64_t MICROS_PER_DAY = 86'400'000'000;
constexpr int64_t PIT_HZ = 1'193'180;        // timer input clock
constexpr int64_t TICK_DIVISOR = 65'536;     // the BIOS tick divides it by 65536
constexpr double SECONDS_PER_TICK = double(TICK_DIVISOR) / double(PIT_HZ);

// The host's own steady clock.
class SteadyHostTime final : public HostTime {
 public:
  int64_t steadyNanos() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

const SteadyHostTime STEADY_HOST_TIME;

// Whole ticks since midnight for a time within one day.
int64_t ticksWithinDay(int64_t microsWithinDay) {
  return microsWithinDay * PIT_HZ / (TICK_DIVISOR * 1'000'000);
}

}  // namespace

const HostTime& steadyHostTime() { return STEADY_HOST_TIME; }

Clock::Clock(ClockMode mode, int startSecondOfDay, CalendarDate startDate, const HostTime& hostTime)
    : mode_(mode),
      startOffsetMicros_(int64_t(std::clamp(startSecondOfDay, 0, 86'399)) * 1'000'000),
      startDate_(startDate),
      hostTime_(&hostTime),
      realStartNanos_(hostTime.steadyNanos()) {}

// The host's clock stops for the machine while paused: a paced clock
// following the host meets the paused moment.
void Clock::pause() {
  if (mode_ != ClockMode::Virtual && pausedAtNanos_ < 0) pausedAtNanos_ = hostTime_->steadyNanos();
}

void Clock::resume() {
  if (pausedAtNanos_ < 0) return;
  realStartNanos_ += hostTime_->steadyNanos() - pausedAtNanos_;
  pausedAtNanos_ = -1;
}

int64_t Clock::hostMicros() const {
  return ((pausedAtNanos_ >= 0 ? pausedAtNanos_ : hostTime_->steadyNanos()) - realStartNanos_) / 1000;
}

void Clock::jumpTo(int64_t micros) {
  if (micros <= virtualMicros_) return;
  virtualMicros_ = micros;
  paceCarry_ = 0;
}

void Clock::setPace(uint64_t pace) { pace_ = std::max<uint64_t>(pace, 1); }

uint64_t Clock::paceOfSpeed(int64_t commandsPerSecond) {
  const int64_t speed = std::clamp(commandsPerSecond, LEAST_SPEED, MOST_SPEED);
  return uint64_t(std::llround(std::ldexp(1e6 / double(speed), PACE_FRACTION_BITS)));
}

int64_t Clock::speedOfPace(uint64_t pace) {
  const double speed = 1e6 / std::ldexp(double(std::max<uint64_t>(pace, 1)), -PACE_FRACTION_BITS);
  return int64_t(std::min(speed, double(MOST_SPEED)));
}

void Clock::fixSpeed(std::optional<int64_t> commandsPerSecond) {
  if (mode_ != ClockMode::Paced) return;
  if (commandsPerSecond) {
    fixedSpeed_ = std::clamp(*commandsPerSecond, LEAST_SPEED, MOST_SPEED);
    setPace(paceOfSpeed(*fixedSpeed_));
    return;
  }
  fixedSpeed_.reset();
  // The pace the speed left behind says nothing of the host: it is measured anew.
  paceState_ = PaceState::Unmeasured;
  restartMeasure(hostMicros());
}

void Clock::restartMeasure(int64_t hostNow) {
  measureStartHostMicros_ = hostNow;
  fetchesMeasured_ = 0;
}

double Clock::microsPerFetchSince(int64_t hostNow) const {
  return double(hostNow - measureStartHostMicros_) / double(fetchesMeasured_);
}

uint64_t Clock::measuredPace(int64_t hostNow, int64_t behind) const {
  // The pace at which time would meet the host's again one interval from now.
  const double interval = double(PACE_INTERVAL_MICROS);
  const double correction = std::clamp((interval + double(behind)) / interval, 0.5, 2.0);
  // No command takes a second: the bound keeps the pace far from overflowing.
  const double paceMicros = std::min(microsPerFetchSince(hostNow) * correction, 1e6);
  return uint64_t(std::llround(std::ldexp(paceMicros, PACE_FRACTION_BITS)));
}

void Clock::followWithPace(uint64_t pace, int64_t hostNow) {
  setPace(pace);
  paceState_ = PaceState::Following;
  restartMeasure(hostNow);
}

void Clock::followHost(MachineActivity activity, int64_t waitEndMicros) {
  if (mode_ != ClockMode::Paced) return;
  const int64_t host = hostMicros();
  if (activity == MachineActivity::Waiting) {
    const int64_t wholeMillis = host / 1000 * 1000;
    jumpTo(std::min(wholeMillis, waitEndMicros));
    // The host's time per command is measured while the machine runs only.
    restartMeasure(host);
    return;
  }
  // At a fixed speed the front end holds the machine back; the pace stays.
  if (fixedSpeed_) return;
  const int64_t behind = host - virtualMicros_;
  if (behind > STALL_MICROS) {
    jumpTo(host / 1000 * 1000);
    restartMeasure(host);
    return;
  }
  // Ahead of the host (a pace measured while commands were slower): time
  // stands still until the host has caught up. The commands go on being
  // measured meanwhile, as their cost does not depend on the pace.
  if (behind < -AHEAD_MICROS) {
    if (paceState_ != PaceState::Standing) {
      setPace(1);
      paceState_ = PaceState::Standing;
    }
    return;
  }
  // The first pace, and the pace after standing, come once the host caught
  // up and was measured a little; later ones after each interval.
  constexpr int64_t FIRST_MEASURE_MICROS = 5'000;
  const int64_t measured = host - measureStartHostMicros_;
  if (fetchesMeasured_ == 0) return;
  if (paceState_ != PaceState::Following) {
    if (behind >= 0 && measured >= FIRST_MEASURE_MICROS) followWithPace(measuredPace(host, behind), host);
    return;
  }
  if (measured < PACE_INTERVAL_MICROS) {
    // Time that fell behind is made up soon, not an interval later:
    // commands that became much slower have their pace once they were
    // measured a little, others after a tenth of the interval.
    constexpr double MUCH_SLOWER = 1.1;
    constexpr int64_t CATCH_UP_MEASURE_MICROS = PACE_INTERVAL_MICROS / 10;
    const double paceMicros = std::ldexp(double(pace_), -PACE_FRACTION_BITS);
    const bool muchSlower =
        measured >= FIRST_MEASURE_MICROS && microsPerFetchSince(host) > MUCH_SLOWER * paceMicros;
    if (behind > DRIFT_MICROS && (muchSlower || measured >= CATCH_UP_MEASURE_MICROS)) {
      followWithPace(measuredPace(host, behind), host);
    }
    return;
  }
  // A pace close to the one in use, with time close to the host's, is kept: fewer changes to log.
  constexpr double CLOSE_PACE = 0.005;
  const uint64_t pace = measuredPace(host, behind);
  const bool close = std::abs(behind) <= DRIFT_MICROS && std::abs(double(pace) - double(pace_)) <= CLOSE_PACE * double(pace_);
  followWithPace(close ? pace_ : pace, host);
}

float Clock::timeOfDayAt(int64_t micros) const {
  const int64_t within = (startOffsetMicros_ + micros) % MICROS_PER_DAY;
  return float(double(ticksWithinDay(within)) * SECONDS_PER_TICK);
}

double Clock::steadySecondsAt(int64_t micros) const {
  const int64_t absolute = startOffsetMicros_ + micros;
  const int64_t day = absolute / MICROS_PER_DAY;
  const int64_t within = absolute % MICROS_PER_DAY;
  return double(day) * 86'400.0 + double(ticksWithinDay(within)) * SECONDS_PER_TICK;
}

int64_t Clock::microsWhenSteadyExceeds(double value) const {
  // Beyond ten thousand years the wait cannot end by the clock.
  if (!(value < 3e11)) return NEVER;
  if (value < 0) value = -1;  // every time of day exceeds it: the answer lies in the past
  int64_t day = int64_t(std::floor(value / 86'400.0));
  const double within = value - double(day) * 86'400.0;
  const int64_t tick = int64_t(std::floor(within / SECONDS_PER_TICK)) + 1;
  // First microsecond of that tick: ceil(tick × 65536 × 10^6 / 1193180).
  int64_t microsWithin = (tick * TICK_DIVISOR * 1'000'000 + PIT_HZ - 1) / PIT_HZ;
  if (microsWithin >= MICROS_PER_DAY) {
    ++day;
    microsWithin = 0;
  }
  int64_t result = day * MICROS_PER_DAY + microsWithin - startOffsetMicros_;
  // Guard against the rounding of the division above.
  while (steadySecondsAt(result) <= value) ++result;
  return result;
}

std::string Clock::timeText() const {
  const int64_t within = (startOffsetMicros_ + nowMicros()) % MICROS_PER_DAY;
  const int64_t seconds = within / 1'000'000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                int(seconds % 60));
  return text;
}

std::string Clock::dateText() const {
  using namespace std::chrono;
  const int64_t days = (startOffsetMicros_ + nowMicros()) / MICROS_PER_DAY;
  const sys_days start = year{startDate_.year} / month{unsigned(startDate_.month)} /
                         day{unsigned(startDate_.day)};
  const year_month_day today{start + std::chrono::days{days}};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", unsigned(today.month()),
                unsigned(today.day()), int(today.year()));
  return text;
}

}  // namespace kemt
