// The window's speed keys: the steps down from max and from a fixed speed,
// the steps up to max, and the speed as the title shows it.
#include <gtest/gtest.h>

#include "host/speed_steps.h"

namespace kemt {
namespace {

TEST(SpeedSteps, SlowerAndFasterStepThroughTheTable) {
  const struct {
    std::optional<std::int64_t> fixed;
    std::int64_t reached;
    std::int64_t slower;
    std::optional<std::int64_t> faster;
  } cases[] = {
      {std::nullopt, 170'000'000, 100'000'000, std::nullopt},  // from max: below what the host reaches
      {std::nullopt, 100'000'000, 50'000'000, std::nullopt},
      {std::nullopt, 2'000'000'000, 1'000'000'000, std::nullopt},
      {100'000, 0, 50'000, 200'000},
      {1'000, 0, 1'000, 2'000},  // the slowest step stays
      {1'000'000'000, 0, 500'000'000, std::nullopt},  // past the fastest step: max
      {150'000, 0, 100'000, 200'000},  // a speed from --speed between two steps
      {1, 0, 1'000, 1'000},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.fixed.value_or(-1));
    EXPECT_EQ(slowerSpeed(each.fixed, each.reached), each.slower);
    EXPECT_EQ(fasterSpeed(each.fixed), each.faster);
  }
}

TEST(SpeedSteps, TheTitleShowsTheSpeedInGroupsOfThreeDigits) {
  EXPECT_EQ(speedText(std::nullopt), "max");
  EXPECT_EQ(speedText(100'000), "100 000 commands/s");
  EXPECT_EQ(speedText(1'000'000'000), "1 000 000 000 commands/s");
  EXPECT_EQ(speedText(5), "5 commands/s");
}

}  // namespace
}  // namespace kemt
