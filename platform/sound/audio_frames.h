#pragma once
// The output stream's frames on machine time: frame n covers machine time
// [n / 44100 s, (n + 1) / 44100 s).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kemt {

constexpr int AUDIO_RATE_HZ = 44100;
constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;

// The frame that holds machine time `micros` (rounded down, also before 0);
// times beyond about three years are held there.
constexpr std::int64_t frameOfMicros(std::int64_t micros) {
  constexpr std::int64_t FARTHEST_MICROS = 100'000'000'000'000;
  micros = std::clamp(micros, -FARTHEST_MICROS, FARTHEST_MICROS);
  const std::int64_t scaled = micros * AUDIO_RATE_HZ;
  const std::int64_t frame = scaled / MICROS_PER_SECOND;
  return (scaled % MICROS_PER_SECOND < 0) ? frame - 1 : frame;
}

// The frame that holds machine time `seconds`; a hair of tolerance keeps
// times computed as exact frame boundaries on their frame.
inline std::int64_t frameOfSeconds(double seconds) {
  constexpr double TOLERANCE_FRAMES = 1e-6;
  return std::int64_t(std::floor(seconds * AUDIO_RATE_HZ + TOLERANCE_FRAMES));
}

}  // namespace kemt
