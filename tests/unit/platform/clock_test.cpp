// The clock: virtual time moved by fetches and jumps, the time of day in
// whole ticks, midnight, steady seconds and the waits on them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/clock.h"

namespace kemt {
namespace {

// About 18.2065 ticks a second, so a tick lasts about 0.0549 s. A day is 1573040 whole ticks and a
// remainder of about 0.039 tick, which is why the last tick before midnight is a short one.
constexpr double TICKS_PER_SECOND = 1193180.0 / 65536.0;
constexpr double SECONDS_PER_TICK = 1.0 / TICKS_PER_SECOND;
// Starting here puts midnight exactly one second, or 1,000,000 µs, after the start.
constexpr int LAST_SECOND_OF_DAY = 86399;

Clock virtualClock(int startSecond, CalendarDate date = {}) {
  return Clock(ClockMode::Virtual, startSecond, date);
}

// Reads the steady time from a fresh clock on each call. A clock never jumps backwards, so one
// shared clock could not be asked for a microsecond and then for the one before it.
double steadyAt(int startSecond, int64_t micros) {
  Clock clock = virtualClock(startSecond);
  clock.jumpTo(micros);
  return clock.steadySeconds();
}

TEST(PlatformClock, VirtualTimeMovesByFetchesAndForwardJumps) {
  Clock clock = virtualClock(0);
  EXPECT_EQ(clock.mode(), ClockMode::Virtual);
  EXPECT_EQ(clock.nowMicros(), 0);
  for (int i = 0; i < 3; ++i) clock.countFetch();
  EXPECT_EQ(clock.nowMicros(), 3 * Clock::FETCH_MICROS);
  EXPECT_EQ(Clock::FETCH_MICROS, 10);
  clock.jumpTo(1000);
  EXPECT_EQ(clock.nowMicros(), 1000);
  clock.jumpTo(500);  // never backwards
  EXPECT_EQ(clock.nowMicros(), 1000);
  // The fetch adds its 10 µs to the time jumped to, not to the 30 µs counted by fetches before.
  clock.countFetch();
  EXPECT_EQ(clock.nowMicros(), 1010);
}

TEST(PlatformClock, PacedTimeAddsThePacePerFetchAndAJumpDropsTheCarry) {
  Clock clock(ClockMode::Paced, 0, {});
  EXPECT_EQ(clock.pace(), Clock::FIRST_PACE);
  // The pace is a fixed-point number with PACE_FRACTION_BITS bits after the point. Three, shifted
  // by one bit less than that, is 3 / 2.
  clock.setPace(std::uint64_t(3) << (Clock::PACE_FRACTION_BITS - 1));  // 1.5 µs a command
  // The exact sums are 1.5, 3.0, 4.5 and 6.0 µs. The clock shows whole microseconds and carries
  // the half, so its steps alternate between 1 and 2.
  const int64_t expected[] = {1, 3, 4, 6};
  for (const int64_t micros : expected) {
    clock.countFetch();
    EXPECT_EQ(clock.nowMicros(), micros);
  }
  clock.countFetch();  // 7.5 µs: half a microsecond carried
  clock.jumpTo(10);
  clock.countFetch();
  EXPECT_EQ(clock.nowMicros(), 11);  // not 12: the jump dropped the carried half
  clock.jumpTo(5);
  EXPECT_EQ(clock.nowMicros(), 11);
  clock.setPace(0);
  EXPECT_EQ(clock.pace(), 1u);  // a paced clock never stands still while commands run
  EXPECT_EQ(virtualClock(0).pace(), 0u);
}

TEST(PlatformClock, TimeOfDayMovesInWholeTicks) {
  // The first tick ends 65536 / 1193180 s = 54925.49 µs after midnight.
  const struct {
    int64_t micros;
    double seconds;
  } cases[] = {
      {0, 0.0},
      {54925, 0.0},
      {54926, SECONDS_PER_TICK},
      {1'000'000, 18 * SECONDS_PER_TICK},  // 18.2 ticks have passed
      {10'000'000, 182 * SECONDS_PER_TICK},
  };
  for (const auto& c : cases) {
    Clock clock = virtualClock(0);
    clock.jumpTo(c.micros);
    // The time of day is a float, whose values near 10 are about 1e-6 apart, so it gets a wider
    // tolerance than the steady seconds. Near the end of the day they are about 0.008 apart, hence
    // the 0.01 further down.
    EXPECT_NEAR(clock.timeOfDaySeconds(), c.seconds, 1e-6) << c.micros;
    EXPECT_NEAR(clock.steadySeconds(), c.seconds, 1e-9) << c.micros;
  }
  // Anywhere in the day the value is a whole number of ticks, at most one tick behind.
  for (const int64_t micros : {3'600'123'456LL, 45'296'000'000LL, 86'399'999'999LL}) {
    Clock clock = virtualClock(0);
    clock.jumpTo(micros);
    const double seconds = double(micros) / 1e6;
    const double steady = clock.steadySeconds();
    EXPECT_LE(steady, seconds) << micros;
    EXPECT_GT(steady, seconds - SECONDS_PER_TICK) << micros;
    const double ticks = steady * TICKS_PER_SECOND;
    EXPECT_NEAR(ticks, std::round(ticks), 1e-6) << micros;
    EXPECT_NEAR(clock.timeOfDaySeconds(), steady, 0.01) << micros;  // float precision
  }
}

TEST(PlatformClock, StartsAtTheGivenSecondOfDay) {
  const int start = 12 * 3600 + 34 * 60 + 56;
  Clock clock = virtualClock(start, {1999, 1, 5});
  // The clock shows the last whole tick, so at the start it may lag behind the given second by up
  // to a tick, but never runs ahead of it.
  EXPECT_LE(clock.timeOfDaySeconds(), float(start));
  EXPECT_GT(clock.timeOfDaySeconds(), float(start - SECONDS_PER_TICK));
  EXPECT_NEAR(clock.steadySeconds(), start, SECONDS_PER_TICK);
  // Half a second is far more than the lag of one tick, so the time now lies well inside second
  // 56.
  clock.jumpTo(500'000);
  EXPECT_EQ(clock.timeText(), "12:34:56");
  EXPECT_EQ(clock.dateText(), "01-05-1999");
  // Jump targets count from the clock's start, not from the last jump: 1 h 4 min 4.5 s after
  // 12:34:56 is 13:39:00.5.
  clock.jumpTo(3'600'000'000LL + 4 * 60'000'000LL + 4'500'000);
  EXPECT_EQ(clock.timeText(), "13:39:00");

  Clock early = virtualClock(3 * 3600 + 2 * 60 + 1, {2024, 11, 9});
  early.jumpTo(500'000);
  EXPECT_EQ(early.timeText(), "03:02:01");
  EXPECT_EQ(early.dateText(), "11-09-2024");
}

TEST(PlatformClock, MidnightStartsTheNextDay) {
  const struct {
    CalendarDate start;
    const char* before;
    const char* after;
  } cases[] = {
      {{2000, 2, 28}, "02-28-2000", "02-29-2000"},  // leap year
      {{2000, 2, 29}, "02-29-2000", "03-01-2000"},
      {{1900, 2, 28}, "02-28-1900", "03-01-1900"},  // no leap day in 1900
      {{2001, 4, 30}, "04-30-2001", "05-01-2001"},
      {{1999, 12, 31}, "12-31-1999", "01-01-2000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Clock clock = virtualClock(LAST_SECOND_OF_DAY, c.start);
    clock.jumpTo(500'000);
    EXPECT_EQ(clock.timeText(), "23:59:59");
    EXPECT_EQ(clock.dateText(), c.before);
    const double steadyBefore = clock.steadySeconds();
    // One and a half seconds after 23:59:59 is half a second into the next day. The time of day
    // starts again at 0.5, while the steady seconds go on to 86400.5.
    clock.jumpTo(1'500'000);
    EXPECT_EQ(clock.timeText(), "00:00:00");
    EXPECT_EQ(clock.dateText(), c.after);
    EXPECT_NEAR(clock.timeOfDaySeconds(), 0.5, SECONDS_PER_TICK);
    EXPECT_NEAR(clock.steadySeconds(), 86400.5, SECONDS_PER_TICK);
    EXPECT_GT(clock.steadySeconds(), steadyBefore);
  }
  Clock later = virtualClock(LAST_SECOND_OF_DAY, {2000, 2, 27});
  // One jump passes three midnights, and each must count: from 27 February to the 28th, the 29th
  // and 1 March in the leap year 2000.
  later.jumpTo(3 * 86'400'000'000LL);
  EXPECT_EQ(later.dateText(), "03-01-2000");
}

TEST(PlatformClock, SteadySecondsKeepGrowingThroughMidnight) {
  Clock clock = virtualClock(LAST_SECOND_OF_DAY);
  double previous = clock.steadySeconds();
  bool restarted = false;
  // Steps of 1 ms are much shorter than a tick of about 55 ms, so between two samples the steady
  // time grows by one tick at most.
  for (int64_t micros = 1000; micros <= 3'000'000; micros += 1000) {
    clock.jumpTo(micros);
    const double steady = clock.steadySeconds();
    EXPECT_GE(steady, previous) << micros;
    EXPECT_LE(steady - previous, SECONDS_PER_TICK + 1e-9) << micros;
    // The run starts at second 86399, so a time of day below one second can only come after
    // midnight. The flag proves that the loop really crossed it.
    if (clock.timeOfDaySeconds() < 1.0f) restarted = true;
    previous = steady;
  }
  EXPECT_TRUE(restarted);
  EXPECT_NEAR(previous, 86402.0, SECONDS_PER_TICK);
}

TEST(PlatformClock, FindsTheFirstMicrosecondPastASteadyValue) {
  const int starts[] = {0, 45'296, LAST_SECOND_OF_DAY};
  for (const int start : starts) {
    const double now = steadyAt(start, 0);
    // Each value is at or above the steady time at the start, so every wait ends in the future.
    // The day's last tick starts about 0.0021 s before midnight, which puts 86399.9999 inside it:
    // only midnight itself exceeds that value.
    const double values[] = {
        now,                        // the current tick: wait for the next one
        now + 0.5,
        steadyAt(start, 1'000'000),  // exactly a tick value
        steadyAt(start, 1'000'000) + 1e-9,
        86'399.9999,  // within the day's last, short tick
        86'400.0,     // the next midnight itself
        86'400.0 - 1e-9,
        86'400.0 + 5.3,
        2 * 86'400.0 + 1.0,
    };
    for (const double value : values) {
      SCOPED_TRACE(testing::Message() << "start " << start << " value " << value);
      const int64_t micros = virtualClock(start).microsWhenSteadyExceeds(value);
      ASSERT_GT(micros, 0);
      ASSERT_NE(micros, Clock::NEVER);
      EXPECT_GT(steadyAt(start, micros), value);
      // Together with the check above this pins the answer to the microsecond: there the value is
      // exceeded, one microsecond earlier it is not. An answer that is merely late enough fails
      // here.
      EXPECT_LE(steadyAt(start, micros - 1), value);
    }
  }
}

TEST(PlatformClock, WaitsThatCannotEndOrHaveEnded) {
  Clock clock = virtualClock(1000);
  EXPECT_EQ(clock.microsWhenSteadyExceeds(std::numeric_limits<double>::infinity()), Clock::NEVER);
  // A value already passed: the answer is not in the future.
  EXPECT_LE(clock.microsWhenSteadyExceeds(-5.0), clock.nowMicros());
  EXPECT_LE(clock.microsWhenSteadyExceeds(10.0), clock.nowMicros());
}

}  // namespace
}  // namespace kemt
