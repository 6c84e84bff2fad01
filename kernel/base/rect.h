#pragma once
// A rectangle of pixels, edges included; whether the coordinates are the
// screen's or a window's is up to the one who holds it.
namespace kemt {

struct Rect {
  int x1, y1, x2, y2;
};

}  // namespace kemt
