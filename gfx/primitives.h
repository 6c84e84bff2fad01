#pragma once
// The drawing primitives the commands, windows, widgets, font and pictures
// draw with. Pixels take one of two paths: through the graphics library in
// the standard modes, or, with fastVideo, written straight into video
// memory through the 64 KB window, switching banks as the offset crosses
// them. Coordinates are screen pixels unless a primitive says otherwise.
#include <cstdint>

namespace kemt {

class Machine;
struct Slot;

// The direct modes by their codes: 6401 (640 × 400), 6402 (640 × 480), 800,
// 1024 and 1280 (1280 × 1024).
void setVesaMode(Machine& machine, int code);

// One pixel on the direct path, the low 8 bits of the colour; no mouse handling.
// Pixels off the screen are not written.
void setPixelDirect(Machine& machine, int x, int y, int colour);
// The colour at a screen pixel into pixelColour: -1 off the screen.
void getPixel(Machine& machine, int x, int y);
// One pixel on the path in use; no mouse handling.
void setPixel(Machine& machine, int x, int y, int colour);

// A line, both ends included, in the window of `window`: window coordinates on the library path,
// screen coordinates on the direct path, where the ends may be exchanged in
// the caller's variables. Hides the pointer while it draws.
void drawWindowLine(Machine& machine, const Slot& window, int& x1, int& y1, int& x2, int& y2, float colour);
// A line in window coordinates on either path: on the direct path the window
// origin is added before drawWindowLine takes screen coordinates there.
void drawLineInWindow(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2, float colour);
// A filled box in window coordinates, edges included. On the direct path
// the caller's variables end up in screen coordinates, x2 and y2 clamped to
// the screen. Hides the pointer while it draws.
void fillWindowBox(Machine& machine, const Slot& window, int& x1, int& y1, int& x2, int& y2, float colour);

// Sets a standard mode through the library; a mode the display cannot set
// is a run-time error.
void setStandardMode(Machine& machine, int mode);
// The run-time error of drawing on the text screen, which has no pixels.
[[noreturn]] void raiseNoPixels();

}  // namespace kemt
