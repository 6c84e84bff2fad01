/*
 * Moves between neighbouring speeds by binary search, which needs SPEED_STEPS to stay in ascending
 * order; an empty optional stands for max.
 */
#include "host/speed_steps.h"

#include <algorithm>
#include <iterator>

namespace kemt {

std::int64_t slowerSpeed(std::optional<std::int64_t> fixedSpeed, std::int64_t reachedSpeed) {
  const std::int64_t from = fixedSpeed.value_or(reachedSpeed);
  // The first step not below the speed, so the one before it is strictly slower: 100'000 and
  // 70'000 both give 50'000.
  const auto* above = std::lower_bound(std::begin(SPEED_STEPS), std::end(SPEED_STEPS), from);
  return above == std::begin(SPEED_STEPS) ? SPEED_STEPS[0] : *std::prev(above);
}

std::optional<std::int64_t> fasterSpeed(std::optional<std::int64_t> fixedSpeed) {
  if (!fixedSpeed) return std::nullopt;
  const auto* above = std::upper_bound(std::begin(SPEED_STEPS), std::end(SPEED_STEPS), *fixedSpeed);
  if (above == std::end(SPEED_STEPS)) return std::nullopt;
  return *above;
}

std::string speedText(std::optional<std::int64_t> fixedSpeed) {
  if (!fixedSpeed) return "max";
  const std::string digits = std::to_string(*fixedSpeed);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in wherever a multiple of three digits is left: 20000 becomes 20 000.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped + " commands/s";
}

}  // namespace kemt
