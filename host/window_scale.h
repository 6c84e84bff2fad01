#pragma once
// How large the window shows the emulated screen and where it lies: a whole
// scale, so that every emulated pixel is the same block of host pixels, on a
// picture that has the PC's aspect (the low resolutions doubled, as a monitor
// showed them), with the whole window inside the part of the display that
// windows may take.
#include <optional>

namespace kemt {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// A rectangle on the display, in the display's pixels.
struct PixelArea {
  PixelPoint origin;
  PixelSize size;
};

// The window manager's decorations around the window's inside, in pixels.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The shown frame with the PC's aspect: widths up to 360 and heights up to
// 240 pixels doubled, so that 320 × 200 shows as 640 × 400.
PixelSize aspectCorrected(PixelSize frame);

// The largest whole scale at which a picture of that size fits the room;
// 0 when it does not fit even at 1.
int largestWholeScale(PixelSize room, PixelSize picture);

// The size of the window's inside that shows a picture, and the whole scale
// it shows at (0: shrunk, keeping its aspect, as no whole scale fits).
struct WindowFit {
  PixelSize inside;
  int scale = 1;
  bool fixedScaleRefused = false;  // the fixed scale did not fit and another was taken
  bool operator==(const WindowFit&) const = default;
};

// The window for a picture in a room (the display's usable part less the
// window's decorations; 0 × 0 when the display cannot say): the fixed scale
// where it fits, otherwise the preferred scale (the one the window opened
// with) where it fits, else the largest whole scale that fits, and where not
// even 1 fits, the largest size of the picture's aspect that does. A room
// that is not known takes the fixed or the preferred scale as it is.
WindowFit windowFitFor(PixelSize room, PixelSize picture, int preferredScale,
                       std::optional<int> fixedScale);

// Where the window's inside of that size goes so that the window with its
// decorations lies within the usable area, moved as little as possible from
// where it is; a window larger than the area keeps its top-left corner on it.
PixelPoint placeInside(PixelArea usable, WindowBorders borders, PixelPoint inside, PixelSize size);

// How the renderer fills its output with the picture: at a whole scale,
// centred with black bars, where the picture fits the output at least once;
// otherwise shrunk to the largest size of its aspect, so that none of it is
// cut off.
enum class PictureScaling { Whole, Shrunk };
PictureScaling pictureScalingFor(PixelSize output, PixelSize picture);

}  // namespace kemt
