#pragma once
// The window styles: one for the whole system, set by "WINSTYLE", deciding
// how windows, boxes, text and pixel reads behave. A program may set any
// number; only these have a meaning of their own.
namespace kemt::window_style {

constexpr int RAISED = 1;            // 3-D frame, striped title strip, recessed close box, lit text
constexpr int FLAT = 2;              // black frame and title strip, coloured title bar and close box
constexpr int NO_LIBRARY_BOXES = 3;  // filled boxes on the library path draw nothing; no pixel is read
constexpr int OUTLINE_BOXES = 4;     // the box commands draw flat outlines

}  // namespace kemt::window_style
