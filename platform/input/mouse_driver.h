#pragma once
// The mouse driver behind software interrupt 33h: functions 1 (show), 2 (hide),
// 3 (position and buttons), 4 (set position), 7 and 8 (horizontal and vertical
// range), with the driver's hide counter and its coordinate conventions per
// screen mode. Positions are in the driver's coordinates, which are the
// screen's pixels except in the 320-pixel-wide modes (x counts 0 to 639) and
// in text mode (8 per character cell).
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/input/mouse_device.h"
#include "platform/register_block.h"

namespace kemt {

// How a screen mode maps driver coordinates to screen pixels.
struct MouseConvention {
  int screenWidth = 640;   // pixels of the shown picture
  int screenHeight = 400;
  int driverWidth = 640;   // driver coordinates across the screen
  int driverHeight = 200;
  int granularity = 8;     // positions are multiples of this (8 in text mode)
};

class MouseDriver {
 public:
  explicit MouseDriver(MouseDevice& device);

  // Serves one call of interrupt 33h in place: the function in AX, its results
  // in BX, CX and DX. Functions that return nothing leave every register as passed.
  void call(RegisterBlock& registers);

  // A standard mode was set: the range becomes the whole new screen, the
  // position stays inside it, visibility and hide counter stay.
  void standardModeSet(const MouseConvention& convention);
  // A VBE mode was set: pixels map one to one, the range stays as it was.
  void vesaModeSet(int screenWidth, int screenHeight);

  bool visible() const { return hideCount_ == 0; }
  int hideCount() const { return hideCount_; }
  // The position as function 3 returns it, snapped to the mode's grid.
  int x() const { return snappedX_; }
  int y() const { return snappedY_; }
  // The buttons as function 3 returns them in BX.
  std::uint16_t buttons() const { return device_.buttons; }
  int rangeX1() const { return rangeX1_; }
  int rangeY1() const { return rangeY1_; }
  int rangeX2() const { return rangeX2_; }
  int rangeY2() const { return rangeY2_; }

  // The device moved the pointer to a place in driver coordinates; it stays inside the range.
  void pointerMoved(int x, int y);
  // For the front ends: the screen pixel under the pointer, and back.
  int screenX() const;
  int screenY() const;
  void driverFromScreen(int screenX, int screenY, int& driverX, int& driverY) const;
  // A program placed the pointer; a window front end moves the host pointer too.
  std::optional<std::pair<int, int>> takeMoveRequest();

 private:
  // Keeps the position inside the range and the snapped position with it.
  void clampToRange();
  // The system reads the position before every command, so it is snapped
  // when it changes rather than when it is read.
  void snapPosition();

  MouseDevice& device_;
  MouseConvention convention_;
  int hideCount_ = -1;  // after the driver's reset the pointer is hidden
  int x_ = 320, y_ = 100;
  int snappedX_ = 0, snappedY_ = 0;
  int rangeX1_ = 0, rangeY1_ = 0, rangeX2_ = 639, rangeY2_ = 199;
  bool moveRequested_ = false;
};

}  // namespace kemt
