#pragma once
// The longest time that the command line, an events file or a recording may
// name: a billion seconds, about 31 years. In microseconds that is 10^15,
// far inside the 64-bit microseconds of the machine's clock, so that every
// conversion and every sum of such times stays exact and cannot overflow.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kemt {

constexpr double LONGEST_SECONDS = 1e9;
constexpr std::int64_t LONGEST_MICROS = 1'000'000'000'000'000;

// Whether a number is a time of 0 to LONGEST_SECONDS seconds (never NaN or infinite).
constexpr bool isTimeInRange(double seconds) { return seconds >= 0 && seconds <= LONGEST_SECONDS; }

// Seconds as whole microseconds: 0 for a negative value or NaN, and
// LONGEST_MICROS for one beyond LONGEST_SECONDS.
inline std::int64_t microsOfSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::int64_t(std::llround(std::min(seconds, LONGEST_SECONDS) * 1e6));
}

}  // namespace kemt
