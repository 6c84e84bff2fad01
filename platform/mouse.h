#pragma once
// The pointing device as the front end reports it: position in the mouse
// driver's coordinates and the buttons held (bit 0 left, bit 1 right, bit 2 middle).
#include <cstdint>

namespace kemt {

struct MouseDevice {
  int x = 0;
  int y = 0;
  std::uint16_t buttons = 0;
  std::uint64_t moves = 0;  // grows with every report of a new position

  void moveTo(int newX, int newY) {
    x = newX;
    y = newY;
    ++moves;
  }
};

}  // namespace kemt
