/*
 * Works out window sizes and positions in plain integers and keeps no state, so each function
 * depends on its arguments alone. windowFitFor tries the wanted scale, then largestWholeScale,
 * then shrunkInto; pictureScalingFor decides with the same fit test at scale 1.
 */
#include "host/window_scale.h"

#include <algorithm>

namespace kemt {
namespace {

constexpr int DOUBLED_WIDTH_UP_TO = 360;
constexpr int DOUBLED_HEIGHT_UP_TO = 240;

bool fitsAt(PixelSize room, PixelSize picture, int scale) {
  return picture.width * scale <= room.width && picture.height * scale <= room.height;
}

// The largest size of the picture's aspect within the room, at least a pixel each way.
PixelSize shrunkInto(PixelSize room, PixelSize picture) {
  // Cross products compare the two width and height ratios without dividing, in long long because
  // they can exceed an int. A 640 × 400 picture in 600 × 300 gives 240000 against 192000, so the
  // height limits and the result is 480 × 300.
  const long long widthLimited = 1LL * room.width * picture.height;
  const long long heightLimited = 1LL * room.height * picture.width;
  if (widthLimited <= heightLimited) {
    return {room.width, std::max(1, int(widthLimited / picture.width))};
  }
  return {std::max(1, int(heightLimited / picture.height)), room.height};
}

// The first coordinate from which a span of that length lies within [low, high),
// as close to `at` as it can be; `low` when the span is longer.
int clampSpan(int at, int length, int low, int high) {
  // The outer max lets `low` win when the span is too long.
  return std::max(low, std::min(at, high - length));
}

}  // namespace

PixelSize aspectCorrected(PixelSize frame) {
  return {frame.width <= DOUBLED_WIDTH_UP_TO ? frame.width * 2 : frame.width,
          frame.height <= DOUBLED_HEIGHT_UP_TO ? frame.height * 2 : frame.height};
}

int largestWholeScale(PixelSize room, PixelSize picture) {
  if (picture.width <= 0 || picture.height <= 0) return 1;
  // Division rounds down: 640 × 400 in 1920 × 1050 gives 3 and 2, so 2. A negative room gives 0.
  return std::max(0, std::min(room.width / picture.width, room.height / picture.height));
}

WindowFit windowFitFor(PixelSize room, PixelSize picture, int preferredScale,
                       std::optional<int> fixedScale) {
  const int wanted = std::max(fixedScale.value_or(preferredScale), 1);
  const auto atScale = [&](int scale, bool refused) {
    return WindowFit{{picture.width * scale, picture.height * scale}, scale, refused};
  };
  // Must precede the fallbacks below, as shrunkInto divides by the picture's sides.
  if (room.width <= 0 || room.height <= 0 || picture.width <= 0 || picture.height <= 0) {
    return atScale(wanted, false);
  }
  if (fitsAt(room, picture, wanted)) return atScale(wanted, false);
  // A preferred scale that does not fit is replaced without being reported as refused.
  const bool refused = fixedScale.has_value();
  const int largest = largestWholeScale(room, picture);
  if (largest >= 1) return atScale(largest, refused);
  return {shrunkInto(room, picture), 0, refused};
}

PixelPoint placeInside(PixelArea usable, WindowBorders borders, PixelPoint inside, PixelSize size) {
  const int outerWidth = borders.left + size.width + borders.right;
  const int outerHeight = borders.top + size.height + borders.bottom;
  // The clamp works on the outer window, borders included; the return adds them back.
  const int outerX = clampSpan(inside.x - borders.left, outerWidth, usable.origin.x,
                               usable.origin.x + usable.size.width);
  const int outerY = clampSpan(inside.y - borders.top, outerHeight, usable.origin.y,
                               usable.origin.y + usable.size.height);
  return {outerX + borders.left, outerY + borders.top};
}

PictureScaling pictureScalingFor(PixelSize output, PixelSize picture) {
  return fitsAt(output, picture, 1) ? PictureScaling::Whole : PictureScaling::Shrunk;
}

}  // namespace kemt
