#pragma once
// The clip painter. A clip file holds a 4104-byte header and then frames,
// each height rows of width bytes (one palette index per pixel, the bottom
// row first) followed by 8 bytes that are not shown. While a clip is active
// the window manager step calls the painter once per pass: it keeps the
// clip's place on the screen with its window and paints a frame every
// steps-per-frame calls, skipping the frames the program asked to skip.
namespace kemt {

class Machine;
struct ClipState;
struct Slot;

// The clip's place on the screen: the window's left and top edge plus the
// clip's offsets inside it.
void followWindow(ClipState& clip, const Slot& window);

// One call of the painter, for an active clip: follows the window, and on
// every steps-per-frame-th call paints the next frame at the origin, its
// bottom row at the origin's row + height − 1, then passes over the frame's
// 8 trailing bytes and the frames to skip. Pixels off the screen are not
// drawn. At the end of the file, or when the clip's program no longer runs,
// the clip stops.
void clipStep(Machine& machine);

// Closes the clip file and makes the clip inactive.
void stopClip(Machine& machine);

}  // namespace kemt
