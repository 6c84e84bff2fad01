#pragma once
// The speeds the window's hot keys step through, slower and faster, in
// commands per second of host time; past the fastest step the machine runs
// as fast as the host can ("max").
#include <cstdint>
#include <optional>
#include <string>

namespace kemt {

inline constexpr std::int64_t SPEED_STEPS[] = {
    1'000,       2'000,       5'000,       10'000,      20'000,        50'000,      100'000,
    200'000,     500'000,     1'000'000,   2'000'000,   5'000'000,     10'000'000,  20'000'000,
    50'000'000,  100'000'000, 200'000'000, 500'000'000, 1'000'000'000,
};

// The step below a fixed speed or, running at max, below the speed the
// machine reaches (`reachedSpeed`); the slowest step stays.
std::int64_t slowerSpeed(std::optional<std::int64_t> fixedSpeed, std::int64_t reachedSpeed);
// The step above a fixed speed; max (nothing) past the fastest step and at max.
std::optional<std::int64_t> fasterSpeed(std::optional<std::int64_t> fixedSpeed);
// "100 000 commands/s", or "max".
std::string speedText(std::optional<std::int64_t> fixedSpeed);

}  // namespace kemt
