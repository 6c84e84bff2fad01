/*
 * Hands each event to its device first and then to the watcher, if one is set; typed text and
 * screen pixels take the same path.
 */
#include "platform/input/outside_input.h"

namespace kemt {

void OutsideInput::pressKey(KeyStroke key) {
  keyboard_.press(key);
  if (watcher_) watcher_->keyPressed(key);
}

void OutsideInput::typeText(std::string_view characters) {
  for (const char character : characters) pressKey({std::uint8_t(character), 0});
}

void OutsideInput::moveMouse(int driverX, int driverY) {
  mouseDriver_.pointerMoved(driverX, driverY);
  // The watcher gets the coordinates as passed in, not as the driver clamped them.
  if (watcher_) watcher_->mouseMoved(driverX, driverY);
}

void OutsideInput::mouseOverScreenPixel(int screenX, int screenY) {
  int driverX = 0, driverY = 0;
  mouseDriver_.driverFromScreen(screenX, screenY, driverX, driverY);
  moveMouse(driverX, driverY);
}

}  // namespace kemt
