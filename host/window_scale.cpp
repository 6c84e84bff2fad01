/*
 * Sizes the window in two steps: the frame is corrected for aspect, then the corrected picture is
 * measured against the display by integer division.
 */
#include "host/window_scale.h"

#include <algorithm>

namespace kemt {
namespace {

constexpr int DOUBLED_WIDTH_UP_TO = 360;
constexpr int DOUBLED_HEIGHT_UP_TO = 240;

}  // namespace

PixelSize aspectCorrected(PixelSize frame) {
  // Each axis is judged alone: 320 × 350 becomes 640 × 350.
  return {frame.width <= DOUBLED_WIDTH_UP_TO ? frame.width * 2 : frame.width,
          frame.height <= DOUBLED_HEIGHT_UP_TO ? frame.height * 2 : frame.height};
}

int largestWholeScale(PixelSize display, PixelSize picture) {
  if (picture.width <= 0 || picture.height <= 0) return 1;
  // A 640 × 400 picture on a 1920 × 1080 display gives min(3, 2) = 2.
  return std::max(1, std::min(display.width / picture.width, display.height / picture.height));
}

int scaleForPicture(PixelSize display, PixelSize picture, int preferredScale,
                    std::optional<int> fixedScale) {
  // A fixed scale skips both limits, so it may exceed the display.
  if (fixedScale) return *fixedScale;
  return std::min(std::max(preferredScale, 1), largestWholeScale(display, picture));
}

}  // namespace kemt
