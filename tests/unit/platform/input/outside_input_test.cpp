// The PC's one entry for input from outside: keys, typed text, mouse moves and buttons.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/input/outside_input.h"

namespace kemt {
namespace {

TEST(PlatformOutsideInput, KeysAndTypedTextQueueInTheOrderTheyCame) {
  Keyboard keyboard;
  MouseDevice device;
  MouseDriver driver(device);
  OutsideInput input(keyboard, driver, device);
  input.pressKey({0, 0x3B});  // F1
  input.typeText("a\xE1");
  input.pressKey({key_code::ENTER, 0x1C});
  input.typeText("");
  std::string taken;
  while (keyboard.hasKey()) taken += keyboard.takeKey();
  EXPECT_EQ(taken, std::string("\0\x3B" "a\xE1\r", 5));
}

TEST(PlatformOutsideInput, MouseMovesAndButtonsReachDriverAndDevice) {
  Keyboard keyboard;
  MouseDevice device;
  MouseDriver driver(device);
  OutsideInput input(keyboard, driver, device);
  // A 320 × 200 mode: the driver counts x from 0 to 639.
  driver.standardModeSet({320, 200, 640, 200, 1});

  input.mouseOverScreenPixel(100, 50);
  EXPECT_EQ(driver.x(), 200);
  EXPECT_EQ(driver.y(), 50);
  input.mouseAt(700, 10, 2);  // past the range: the driver keeps it inside
  EXPECT_EQ(driver.x(), 639);
  EXPECT_EQ(device.buttons, 2);

  input.pressMouseButtons(1);
  input.pressMouseButtons(4);
  EXPECT_EQ(device.buttons, 7);
  input.releaseMouseButtons(2);
  input.releaseMouseButtons(0);  // a button the PC has no bit for
  EXPECT_EQ(device.buttons, 5);
  input.mouseAt(0, 0, 0);  // a scripted state replaces all buttons
  EXPECT_EQ(device.buttons, 0);
}

}  // namespace
}  // namespace kemt
