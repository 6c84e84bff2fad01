#pragma once
// How large the window shows the emulated screen: a whole scale, so that
// every emulated pixel is the same block of host pixels, on a picture that
// has the PC's aspect (the low resolutions doubled, as a monitor showed them).
#include <optional>

namespace kemt {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The shown frame with the PC's aspect: widths up to 360 and heights up to
// 240 pixels doubled, so that 320 × 200 shows as 640 × 400.
PixelSize aspectCorrected(PixelSize frame);

// The largest whole scale at which a picture of that size fits the display;
// at least 1, also when even that does not fit.
int largestWholeScale(PixelSize display, PixelSize picture);

// The scale a mode is shown at: a fixed scale as given; otherwise the
// preferred scale (the one the window opened with) when the picture still
// fits the display at it, else the largest that fits.
int scaleForPicture(PixelSize display, PixelSize picture, int preferredScale,
                    std::optional<int> fixedScale);

}  // namespace kemt
