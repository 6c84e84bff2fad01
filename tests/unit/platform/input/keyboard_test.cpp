// The keyboard: keys as they come out to programs.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/keyboard.h"

namespace kemt {
namespace {

TEST(PlatformKeyboard, KeysComeOutAsDosCharacters) {
  Keyboard keyboard;
  EXPECT_FALSE(keyboard.hasKey());
  EXPECT_EQ(keyboard.takeKey(), "");

  keyboard.press({'a', 0x1E});
  keyboard.press({0, 0x48});   // cursor up
  keyboard.press({13, 0x1C});  // enter
  keyboard.press({0, 0x3B});   // F1
  keyboard.press({0xE1, 0});   // a character above 127 is still one character
  EXPECT_TRUE(keyboard.hasKey());
  EXPECT_EQ(keyboard.takeKey(), "a");
  EXPECT_EQ(keyboard.takeKey(), std::string("\0\x48", 2));
  EXPECT_EQ(keyboard.takeKey(), "\r");
  EXPECT_EQ(keyboard.takeKey(), std::string("\0\x3B", 2));
  EXPECT_EQ(keyboard.takeKey(), "\xE1");
  EXPECT_FALSE(keyboard.hasKey());
  EXPECT_EQ(keyboard.takeKey(), "");
}

}  // namespace
}  // namespace kemt
