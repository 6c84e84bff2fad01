// The paced clock against a host clock of the test's own: machine time keeps
// to the host's at any speed of commands, never runs ahead of it by more
// than a few milliseconds, jumps only when far behind, and stands still
// while the host's time is paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/clock.h"

namespace kemt {
namespace {

// Counts in picoseconds, so that commands of half a nanosecond add up exactly.
class FakeHostTime final : public HostTime {
 public:
  int64_t steadyNanos() const override { return picos / 1000; }
  void advanceMicros(int64_t micros) { picos += micros * 1'000'000; }
  int64_t picos = 1'000'000'000'000;  // the host's clock started long before
};

double paceMicrosOf(const Clock& clock) { return std::ldexp(double(clock.pace()), -Clock::PACE_FRACTION_BITS); }

// The window's turns as host/window_host.cpp gives them: the PC looks every
// 128 commands and at the machine time the last turn asked for; a turn is
// taken when 2 ms of machine time or of host time went by since the last.
// Waits sleep a millisecond at a time and follow the host at each look.
class WindowTurns {
 public:
  static constexpr uint64_t TURNS_BETWEEN_LOOKS = 128;
  static constexpr int64_t TURN_MICROS = 2'000;

  WindowTurns(Clock& clock, FakeHostTime& host) : clock_(clock), host_(host) {}

  // Runs commands at `commandsPerSecond` of host time for `hostSeconds`,
  // keeping how far machine time ever ran ahead of the host's at the PC's
  // looks (between two looks it changes by 128 commands' worth at most).
  void run(double commandsPerSecond, double hostSeconds) {
    const auto picosPerCommand = int64_t(std::llround(1e12 / commandsPerSecond));
    const int64_t end = host_.picos + int64_t(hostSeconds * 1e12);
    while (host_.picos < end) {
      host_.picos += picosPerCommand;
      clock_.countFetch();
      if (++turns_ >= lookTurn_ || clock_.nowMicros() >= dueMicros_) look();
    }
  }

  // A wait of `seconds` of machine time ("DELAY"), as the window's idle loop does it.
  void wait(double seconds) {
    const int64_t deadline = clock_.nowMicros() + int64_t(seconds * 1e6);
    for (;;) {
      clock_.followHost(MachineActivity::Waiting, deadline);
      mostAheadMicros = std::max(mostAheadMicros, clock_.nowMicros() - clock_.hostMicros());
      if (clock_.nowMicros() >= deadline) break;
      host_.advanceMicros(1'000);
    }
    lastTurnPicos_ = host_.picos;
    dueMicros_ = clock_.nowMicros() + TURN_MICROS;
  }

  // The host runs other things for `seconds`: no commands, no turns.
  void stall(double seconds) { host_.picos += int64_t(seconds * 1e12); }

  int64_t mostAheadMicros = INT64_MIN;
  int64_t mostBehindMicros = INT64_MIN;

 private:
  void look() {
    lookTurn_ = turns_ + TURNS_BETWEEN_LOOKS;
    mostAheadMicros = std::max(mostAheadMicros, clock_.nowMicros() - clock_.hostMicros());
    mostBehindMicros = std::max(mostBehindMicros, clock_.hostMicros() - clock_.nowMicros());
    if (clock_.nowMicros() < dueMicros_ && host_.picos - lastTurnPicos_ < TURN_MICROS * 1'000'000) return;
    lastTurnPicos_ = host_.picos;
    clock_.followHost(MachineActivity::Running);
    dueMicros_ = clock_.nowMicros() + TURN_MICROS;
  }

  Clock& clock_;
  FakeHostTime& host_;
  uint64_t turns_ = 0, lookTurn_ = 0;
  int64_t dueMicros_ = 0, lastTurnPicos_ = 0;
};

// Machine time as a share of the host's since `startHost`/`startMachine`.
double shareOfHostTime(const Clock& clock, int64_t startHostMicros, int64_t startMachineMicros) {
  return double(clock.nowMicros() - startMachineMicros) / double(clock.hostMicros() - startHostMicros);
}

constexpr int64_t FEW_MILLISECONDS_MICROS = 4'000;

// Busy at one speed for long enough to be measured: never ahead, and within
// 1 % of the host's time over the seconds after the first measure.
TEST(PacedClock, KeepsToTheHostAtEverySpeedOfCommands) {
  for (const double speed : {1e6, 2e7, 1.7e8}) {
    SCOPED_TRACE(speed);
    FakeHostTime host;
    Clock clock(ClockMode::Paced, 0, {}, host);
    WindowTurns window(clock, host);
    window.run(speed, 1.1);
    const int64_t hostStart = clock.hostMicros(), machineStart = clock.nowMicros();
    window.run(speed, speed > 1e8 ? 1.0 : 3.0);
    EXPECT_LE(window.mostAheadMicros, FEW_MILLISECONDS_MICROS);
    EXPECT_NEAR(shareOfHostTime(clock, hostStart, machineStart), 1.0, 0.01);
    EXPECT_NEAR(paceMicrosOf(clock), 1e6 / speed, 0.02 * 1e6 / speed);
  }
}

// Speeds that change in the middle, with waits between them: a pace
// measured while commands were slow must not carry time ahead once they
// are fast (what once ran the window's clock 8 times too fast), and one
// measured while they were fast must not leave time behind for long.
TEST(PacedClock, NeverRunsAheadWhenTheSpeedOfCommandsChanges) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  WindowTurns window(clock, host);
  window.run(1e6, 1.5);  // slow commands: a pace of 1 µs
  window.run(2e9, 0.02);  // fast ones at once
  window.wait(0.05);
  window.run(2e9, 0.02);
  window.wait(0.01);
  window.run(1e6, 1.2);
  window.run(2e9, 0.01);
  window.run(1e6, 0.3);
  EXPECT_LE(window.mostAheadMicros, FEW_MILLISECONDS_MICROS);
  window.run(5e6, 1.5);
  EXPECT_LE(window.mostAheadMicros, FEW_MILLISECONDS_MICROS);
  // Over the whole run machine time kept to the host's, and it ends close behind.
  EXPECT_NEAR(shareOfHostTime(clock, 0, 0), 1.0, 0.01);
  EXPECT_LT(clock.hostMicros() - clock.nowMicros(), Clock::DRIFT_MICROS);
}

// A host busy with other things stops the machine now and then (a shared
// machine, a slow present): machine time falls behind, and catches up again
// soon, by its pace rather than by jumps, so that sound goes on without breaks.
TEST(PacedClock, CatchesUpSoonAfterTheHostStalled) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  WindowTurns window(clock, host);
  window.run(1e8, 1.1);
  window.mostBehindMicros = INT64_MIN;
  for (int round = 0; round < 20; ++round) {
    window.run(1e8, 0.08);
    window.stall(0.02);
  }
  window.run(1e8, 0.2);
  EXPECT_LT(window.mostBehindMicros, 45'000);  // 20 ms stalls; no jump at 100 ms
  EXPECT_LE(window.mostAheadMicros, FEW_MILLISECONDS_MICROS);
  EXPECT_LT(clock.hostMicros() - clock.nowMicros(), Clock::DRIFT_MICROS);
}

// The first pace of a clock (1/16 µs) is far too slow a guess for a fast
// host, and the pace of commands that draw much is far too slow for a loop.
TEST(PacedClock, AClockAheadOfTheHostStandsUntilItCaughtUp) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  clock.setPace(uint64_t(1000) << Clock::PACE_FRACTION_BITS);  // a millisecond per command
  for (int i = 0; i < 1000; ++i) clock.countFetch();  // a second ahead at once
  const int64_t ahead = clock.nowMicros();
  clock.followHost(MachineActivity::Running);
  EXPECT_EQ(clock.pace(), 1u);
  EXPECT_EQ(clock.nowMicros(), ahead);  // no time that was seen goes back
  for (int i = 0; i < 1'000'000; ++i) clock.countFetch();
  EXPECT_EQ(clock.nowMicros(), ahead);
  host.advanceMicros(ahead + 10'000);  // the host caught up, and a million commands took 1 µs each
  clock.followHost(MachineActivity::Running);
  EXPECT_NEAR(paceMicrosOf(clock), 1.0, 0.05);
}

TEST(PacedClock, RunningTakesAMeasuredPaceAndJumpsOnlyWhenFarBehind) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  for (int i = 0; i < 1000; ++i) clock.countFetch();
  host.advanceMicros(60'000);
  clock.followHost(MachineActivity::Running);
  // 60 µs of host time went by per command, a little more to make up the drift.
  EXPECT_NEAR(paceMicrosOf(clock), 60.0 * (1.0 + 0.06), 0.1);
  EXPECT_LT(clock.nowMicros(), 1000);  // the new pace changes no time that was seen
  host.advanceMicros(30'000);
  clock.followHost(MachineActivity::Running);
  EXPECT_LT(clock.nowMicros(), 1000);  // 90 ms behind, not far enough to jump
  host.advanceMicros(20'700);
  clock.followHost(MachineActivity::Running);
  EXPECT_EQ(clock.nowMicros(), 110'000);
}

TEST(PacedClock, WaitingJumpsToTheHostsWholeMillisecondsButNotPastTheWaitsEnd) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  host.advanceMicros(3'700);
  clock.followHost(MachineActivity::Waiting);
  EXPECT_EQ(clock.nowMicros(), 3'000);
  host.advanceMicros(5'000);
  clock.followHost(MachineActivity::Waiting, 5'250);
  EXPECT_EQ(clock.nowMicros(), 5'250);  // the wait ends at its own time
  clock.jumpTo(1'000'000'000);  // ahead of the host: it waits for time to catch up, never goes back
  clock.followHost(MachineActivity::Waiting);
  clock.followHost(MachineActivity::Running);
  EXPECT_EQ(clock.nowMicros(), 1'000'000'000);
}

TEST(PacedClock, OnlyAPacedClockFollowsTheHost) {
  FakeHostTime host;
  Clock clock(ClockMode::Virtual, 0, {}, host);
  clock.countFetch();
  host.advanceMicros(3'000);
  clock.followHost(MachineActivity::Waiting);
  clock.followHost(MachineActivity::Running);
  clock.fixSpeed(1000);
  EXPECT_EQ(clock.nowMicros(), Clock::FETCH_MICROS);
  EXPECT_EQ(clock.fixedSpeed(), std::nullopt);
}

// A fixed speed keeps its pace, whatever the host does; waits still end at
// their own time; letting go measures the host anew.
TEST(PacedClock, AFixedSpeedKeepsItsPace) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  clock.fixSpeed(100'000);
  EXPECT_EQ(clock.pace(), uint64_t(Clock::FETCH_MICROS) << Clock::PACE_FRACTION_BITS);
  for (int i = 0; i < 100; ++i) clock.countFetch();
  host.advanceMicros(Clock::STALL_MICROS * 5);
  clock.followHost(MachineActivity::Running);
  EXPECT_EQ(clock.nowMicros(), 100 * Clock::FETCH_MICROS);  // behind, and no jump
  EXPECT_EQ(clock.pace(), Clock::paceOfSpeed(100'000));
  clock.followHost(MachineActivity::Waiting, 1'500);
  EXPECT_EQ(clock.nowMicros(), 1'500);
  EXPECT_EQ(Clock::speedOfPace(clock.pace()), 100'000);
  clock.fixSpeed(0);  // clamped to the least speed: a second per command
  EXPECT_EQ(clock.pace(), uint64_t(1'000'000) << Clock::PACE_FRACTION_BITS);
  clock.fixSpeed(std::nullopt);
  EXPECT_EQ(clock.fixedSpeed(), std::nullopt);
  for (int i = 0; i < 1000; ++i) clock.countFetch();
  host.advanceMicros(1'000'000'000);
  clock.followHost(MachineActivity::Running);
  EXPECT_GT(clock.nowMicros(), 1'000'000'000 - 1'000);  // far behind: following again, it jumps
}

// A pause of the host's time: a waiting paced clock follows the host up to
// the moment the pause began, and after the pause goes on from there
// instead of jumping by the paused host time.
TEST(PacedClock, HostTimeStandsStillWhilePaused) {
  FakeHostTime host;
  Clock clock(ClockMode::Paced, 0, {}, host);
  host.advanceMicros(7'000);
  clock.pause();
  clock.followHost(MachineActivity::Waiting);
  EXPECT_EQ(clock.nowMicros(), 7'000);
  host.advanceMicros(100'000);
  clock.followHost(MachineActivity::Waiting);
  EXPECT_EQ(clock.nowMicros(), 7'000);
  clock.pause();  // a second pause keeps the first moment
  clock.resume();
  host.advanceMicros(2'000);
  clock.followHost(MachineActivity::Waiting);
  EXPECT_EQ(clock.nowMicros(), 9'000);
  clock.resume();  // resuming a running clock changes nothing
  clock.followHost(MachineActivity::Waiting);
  EXPECT_EQ(clock.nowMicros(), 9'000);
}

}  // namespace
}  // namespace kemt
