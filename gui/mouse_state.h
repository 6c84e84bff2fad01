#pragma once
// The mouse as the last call of the mouse driver left it: position in the
// driver's coordinates and the buttons, bit 0 left, bit 1 right, bit 2 middle.
// Only as fresh as that call.
#include <cstdint>

namespace kemt {

struct MouseState {
  std::int16_t mouseX = 0;
  std::int16_t mouseY = 0;
  std::uint16_t mouseButtons = 0;
};

}  // namespace kemt
