#include "platform/input/outside_input.h"

namespace kemt {

void OutsideInput::typeText(std::string_view characters) {
  for (const char character : characters) keyboard_.press({std::uint8_t(character), 0});
}

void OutsideInput::mouseAt(int driverX, int driverY, std::uint16_t buttons) {
  mouseDriver_.pointerMoved(driverX, driverY);
  mouseDevice_.buttons = buttons;
}

void OutsideInput::mouseOverScreenPixel(int screenX, int screenY) {
  int driverX = 0, driverY = 0;
  mouseDriver_.driverFromScreen(screenX, screenY, driverX, driverY);
  mouseDriver_.pointerMoved(driverX, driverY);
}

}  // namespace kemt
