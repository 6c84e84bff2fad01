/*
 * Answers the mouse interrupt from state that two sides change: the program through call() and the
 * front end through pointerMoved(). The raw position is kept inside the range, and a change of
 * position, range or mode ends in snapPosition(), so readers get the snapped copy. The mode
 * setters also replace the convention by which positions are converted to screen pixels and back.
 */
#include "platform/input/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "platform/bios/service_numbers.h"

namespace kemt {
namespace {

std::uint16_t word(int value) { return std::uint16_t(std::int16_t(value)); }
// Programs pass negative coordinates as two's complement: FFF8h is read as -8.
int signedOf(std::uint16_t value) { return std::int16_t(value); }

}  // namespace

MouseDriver::MouseDriver(MouseDevice& device) : device_(device) { snapPosition(); }

void MouseDriver::pointerMoved(int x, int y) {
  x_ = x;
  y_ = y;
  clampToRange();
}

void MouseDriver::clampToRange() {
  x_ = std::clamp(x_, rangeX1_, rangeX2_);
  y_ = std::clamp(y_, rangeY1_, rangeY2_);
  snapPosition();
}

void MouseDriver::snapPosition() {
  // Rounds towards 0: at granularity 8, 325 becomes 320 and -5 becomes 0.
  snappedX_ = x_ - x_ % convention_.granularity;
  snappedY_ = y_ - y_ % convention_.granularity;
}

void MouseDriver::call(RegisterBlock& registers) {
  switch (registers.ax) {
    case mouse_function::SHOW_POINTER:
      // Stops at 0, so surplus shows are not saved up; after two hides from 0 the count is -2 and
      // two shows are needed.
      if (hideCount_ < 0) ++hideCount_;
      break;
    case mouse_function::HIDE_POINTER:
      --hideCount_;
      break;
    case mouse_function::GET_POSITION_AND_BUTTONS:
      registers.bx = device_.buttons;
      registers.cx = word(x());
      registers.dx = word(y());
      break;
    case mouse_function::SET_POSITION:
      x_ = signedOf(registers.cx);
      y_ = signedOf(registers.dx);
      clampToRange();
      // Set only here, so movements from the device never come back as requests.
      moveRequested_ = true;
      break;
    case mouse_function::SET_HORIZONTAL_RANGE:
      // Bounds may arrive in either order; std::clamp needs the lower one first.
      rangeX1_ = std::min(signedOf(registers.cx), signedOf(registers.dx));
      rangeX2_ = std::max(signedOf(registers.cx), signedOf(registers.dx));
      clampToRange();
      break;
    case mouse_function::SET_VERTICAL_RANGE:
      rangeY1_ = std::min(signedOf(registers.cx), signedOf(registers.dx));
      rangeY2_ = std::max(signedOf(registers.cx), signedOf(registers.dx));
      clampToRange();
      break;
    default:
      break;  // functions this driver does not offer change nothing
  }
}

void MouseDriver::standardModeSet(const MouseConvention& convention) {
  convention_ = convention;
  rangeX1_ = 0;
  rangeY1_ = 0;
  rangeX2_ = convention.driverWidth - 1;
  rangeY2_ = convention.driverHeight - 1;
  clampToRange();
}

void MouseDriver::vesaModeSet(int screenWidth, int screenHeight) {
  convention_ = {screenWidth, screenHeight, screenWidth, screenHeight, 1};
  snapPosition();
}

int MouseDriver::screenX() const {
  // In a 320-pixel-wide mode, driver x 639 gives 639 * 320 / 640 = 319.
  return x() * convention_.screenWidth / convention_.driverWidth;
}

int MouseDriver::screenY() const {
  return y() * convention_.screenHeight / convention_.driverHeight;
}

void MouseDriver::driverFromScreen(int screenX, int screenY, int& driverX, int& driverY) const {
  driverX = screenX * convention_.driverWidth / convention_.screenWidth;
  driverY = screenY * convention_.driverHeight / convention_.screenHeight;
}

std::optional<std::pair<int, int>> MouseDriver::takeMoveRequest() {
  if (!moveRequested_) return std::nullopt;
  moveRequested_ = false;
  return std::pair{screenX(), screenY()};
}

}  // namespace kemt
