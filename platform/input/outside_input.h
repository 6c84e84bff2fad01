#pragma once
// The one way in for input from outside the PC: the front ends hand every
// key stroke, typed character, mouse movement and button change to this
// class, which passes it on to the keyboard buffer, the mouse driver and the
// pointing device in the order it came. Recording and replaying input hang
// here: a watcher is told of every key and pointer movement as the devices
// take it (the buttons are state that anyone can compare).
#include <cstdint>
#include <string_view>

#include "platform/input/keyboard.h"
#include "platform/input/mouse_device.h"
#include "platform/input/mouse_driver.h"

namespace kemt {

// Told of every key and every pointer movement from outside, in order.
class InputWatcher {
 public:
  virtual ~InputWatcher() = default;
  virtual void keyPressed(KeyStroke key) = 0;
  virtual void mouseMoved(int driverX, int driverY) = 0;
};

class OutsideInput {
 public:
  OutsideInput(Keyboard& keyboard, MouseDriver& mouseDriver, MouseDevice& mouseDevice)
      : keyboard_(keyboard), mouseDriver_(mouseDriver), mouseDevice_(mouseDevice) {}

  // From now on tells `watcher` of every key and movement (nullptr: nobody).
  void watch(InputWatcher* watcher) { watcher_ = watcher; }

  // A key was struck: its ASCII and scan code go into the keyboard buffer.
  void pressKey(KeyStroke key);
  // Characters were typed (code page 437 bytes): each goes into the keyboard
  // buffer as a key stroke without a scan code.
  void typeText(std::string_view characters);

  // The pointer moved to a place in the mouse driver's coordinates.
  void moveMouse(int driverX, int driverY);
  // The buttons are now as given (bit 0 left, 1 right, 2 middle).
  void setMouseButtons(std::uint16_t buttons) { mouseDevice_.buttons = buttons; }
  // Both at once.
  void mouseAt(int driverX, int driverY, std::uint16_t buttons) {
    moveMouse(driverX, driverY);
    setMouseButtons(buttons);
  }
  // The pointer moved over a pixel of the shown screen.
  void mouseOverScreenPixel(int screenX, int screenY);
  // Buttons went down or up; the others stay as they are.
  void pressMouseButtons(std::uint16_t buttons) { setMouseButtons(mouseDevice_.buttons | buttons); }
  void releaseMouseButtons(std::uint16_t buttons) {
    setMouseButtons(std::uint16_t(mouseDevice_.buttons & ~buttons));
  }

 private:
  Keyboard& keyboard_;
  MouseDriver& mouseDriver_;
  MouseDevice& mouseDevice_;
  InputWatcher* watcher_ = nullptr;
};

}  // namespace kemt
