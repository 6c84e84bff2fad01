#pragma once
// The one way in for input from outside the PC: the front ends hand every
// key stroke, typed character, mouse movement and button change to this
// class, which passes it on to the keyboard buffer, the mouse driver and the
// pointing device in the order it came. Recording and replaying input can
// hang here, having every outside event pass one place.
#include <cstdint>
#include <string_view>

#include "platform/input/keyboard.h"
#include "platform/input/mouse_device.h"
#include "platform/input/mouse_driver.h"

namespace kemt {

class OutsideInput {
 public:
  OutsideInput(Keyboard& keyboard, MouseDriver& mouseDriver, MouseDevice& mouseDevice)
      : keyboard_(keyboard), mouseDriver_(mouseDriver), mouseDevice_(mouseDevice) {}

  // A key was struck: its ASCII and scan code go into the keyboard buffer.
  void pressKey(KeyStroke key) { keyboard_.press(key); }
  // Characters were typed (code page 437 bytes): each goes into the keyboard
  // buffer as a key stroke without a scan code.
  void typeText(std::string_view characters);

  // The pointer moved to a place in the mouse driver's coordinates and the
  // buttons are now as given (bit 0 left, 1 right, 2 middle).
  void mouseAt(int driverX, int driverY, std::uint16_t buttons);
  // The pointer moved over a pixel of the shown screen.
  void mouseOverScreenPixel(int screenX, int screenY);
  // Buttons went down or up; the others stay as they are.
  void pressMouseButtons(std::uint16_t buttons) { mouseDevice_.buttons |= buttons; }
  void releaseMouseButtons(std::uint16_t buttons) { mouseDevice_.buttons &= std::uint16_t(~buttons); }

 private:
  Keyboard& keyboard_;
  MouseDriver& mouseDriver_;
  MouseDevice& mouseDevice_;
};

}  // namespace kemt
