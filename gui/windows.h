#pragma once
// Windows: each program's rectangle on the one shared screen, the global
// window style that decides how frames, boxes and text are drawn, and the
// hit test that respects the fixed front-to-back order of the slots.
#include "kernel/base/rect.h"
#include "kernel/base/window_style.h"

namespace kemt {

class Machine;
struct Slot;

// Where the window manager looks for a press, in window coordinates: the
// close box, and the title strip from its left edge to W - 2.
constexpr int CLOSE_BOX_FIRST = 1;
constexpr int CLOSE_BOX_LAST = 10;
constexpr int TITLE_STRIP_LEFT = 10;
constexpr int TITLE_STRIP_RIGHT_INSET = 2;
constexpr int TITLE_STRIP_TOP = 1;
constexpr int TITLE_STRIP_BOTTOM = 10;

// The window in its own coordinates: (0, 0) to its width and height.
Rect windowArea(const Slot& slot);

// Whether the pointer, as the last driver call left it, lies in the screen
// rectangle (edges included) and in no window of a slot above `slot`, the
// one the rectangle belongs to. Every slot above counts, running or not.
bool pointerHitsRect(const Machine& machine, int slot, int x1, int y1, int x2, int y2);

// Draws a program's window in the current style, as "REWIN" does.
void drawWindow(Machine& machine, const Slot& slot);

}  // namespace kemt
