#pragma once
// The pointing device's buttons as the front end reports them: bit 0 left,
// bit 1 right, bit 2 middle. Its movements go to the mouse driver directly,
// which moves the pointer as the real one does between a program's calls.
#include <cstdint>

namespace kemt {

struct MouseDevice {
  std::uint16_t buttons = 0;
};

}  // namespace kemt
