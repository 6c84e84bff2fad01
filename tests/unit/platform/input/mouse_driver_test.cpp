// The mouse driver behind interrupt 33h, called on the PC's register block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/input/mouse_driver.h"
#include "platform/register_block.h"

namespace kemt {
namespace {

std::vector<std::uint16_t> wordsOf(const RegisterBlock& registers) {
  return {registers.ax, registers.bx, registers.cx, registers.dx, registers.bp,
          registers.si, registers.di, registers.flags, registers.ds, registers.es};
}

TEST(PlatformMouseDriver, ServesInterrupt33hInTheRegisterBlock) {
  MouseDevice device;
  MouseDriver driver(device);
  device.buttons = 2;
  RegisterBlock passed;
  passed.bx = 0x1111;
  passed.cx = 40;
  passed.dx = 0xFFF0;  // -16
  passed.si = 0x5555;
  passed.di = 0x6666;
  passed.es = 0x7777;

  // Show, hide, set position, the two ranges, and numbers the driver does
  // not know: none hands anything back, so every register stays as passed.
  for (const std::uint16_t function : {1, 2, 4, 7, 8, 0, 5, 0x21}) {
    RegisterBlock registers = passed;
    registers.ax = function;
    driver.call(registers);
    RegisterBlock expected = passed;
    expected.ax = function;
    EXPECT_EQ(wordsOf(registers), wordsOf(expected)) << function;
  }

  // Function 4 put the pointer at (40, 0), -16 being above the screen; the
  // ranges now run from -16 to 40 on both axes.
  RegisterBlock registers = passed;
  registers.ax = 3;
  driver.call(registers);
  RegisterBlock expected = passed;
  expected.ax = 3;
  expected.bx = 2;
  expected.cx = 40;
  expected.dx = 0;
  EXPECT_EQ(wordsOf(registers), wordsOf(expected));
  EXPECT_EQ(driver.rangeY1(), -16);
  EXPECT_EQ(driver.rangeX2(), 40);
}

}  // namespace
}  // namespace kemt
