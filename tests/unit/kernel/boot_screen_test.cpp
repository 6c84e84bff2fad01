// The boot screen's colours, which the text of the dump does not show.
#include "tests/support/program_run.h"

namespace kemt::testing {
namespace {

using BootScreenTest = ProgramRun;

TEST_F(BootScreenTest, TheBoxIsInTheDefaultColourTheTitleIn12AndTheRestIn15) {
  run(programOf({"END"}));
  const VideoAdapter& display = machine().pc.video;
  EXPECT_EQ(display.attributeAt(1, 1), 7);
  EXPECT_EQ(display.attributeAt(2, 9), 7);
  EXPECT_EQ(display.attributeAt(2, 10), 12);
  EXPECT_EQ(display.attributeAt(2, 36), 12);
  EXPECT_EQ(display.attributeAt(2, 37), 7);
  EXPECT_EQ(display.attributeAt(12, 80), 7);
  for (const auto& [row, column] : {std::pair{8, 2}, {10, 2}, {11, 3}, {13, 3}}) {
    EXPECT_EQ(display.attributeAt(row, column), 15) << row << "," << column;
  }
  EXPECT_EQ(display.foreground(), 15);
}

}  // namespace
}  // namespace kemt::testing
