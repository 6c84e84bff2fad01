#include "host/window_scale.h"

#include <gtest/gtest.h>

namespace kemt {
namespace {

TEST(WindowScale, LowResolutionsAreDoubledForThePcAspect) {
  EXPECT_EQ(aspectCorrected({320, 200}), (PixelSize{640, 400}));
  EXPECT_EQ(aspectCorrected({640, 200}), (PixelSize{640, 400}));
  EXPECT_EQ(aspectCorrected({360, 480}), (PixelSize{720, 480}));
  EXPECT_EQ(aspectCorrected({640, 480}), (PixelSize{640, 480}));
  EXPECT_EQ(aspectCorrected({1024, 768}), (PixelSize{1024, 768}));
}

TEST(WindowScale, TheLargestWholeScaleThatFitsTheDisplay) {
  struct Case {
    PixelSize display, picture;
    int scale;
  };
  const Case cases[] = {
      {{1280, 1024}, {640, 480}, 2},  // exactly twice the width
      {{1279, 1024}, {640, 480}, 1},  // one pixel short
      {{1920, 1040}, {640, 480}, 2},  // the height decides
      {{2560, 1400}, {640, 400}, 3},
      {{3840, 2120}, {640, 480}, 4},
      {{1366, 728}, {800, 600}, 1},
      {{800, 600}, {1280, 1024}, 1},  // never below 1, even when too large
      {{1920, 1080}, {0, 0}, 1},      // no picture yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(largestWholeScale(c.display, c.picture), c.scale)
        << c.display.width << "x" << c.display.height << " for " << c.picture.width << "x"
        << c.picture.height;
  }
}

TEST(WindowScale, AModeChangeKeepsTheScaleWhileItFits) {
  const PixelSize display{1920, 1040};
  // Opened at 2 for the text screen: 640 × 480 still fits at 2, 1024 × 768 only at 1,
  // and the next small mode is back at 2.
  EXPECT_EQ(scaleForPicture(display, {640, 480}, 2, std::nullopt), 2);
  EXPECT_EQ(scaleForPicture(display, {1024, 768}, 2, std::nullopt), 1);
  EXPECT_EQ(scaleForPicture(display, {640, 400}, 2, std::nullopt), 2);
  // A larger display never grows the window past the scale it opened with.
  EXPECT_EQ(scaleForPicture({3840, 2120}, {640, 480}, 2, std::nullopt), 2);
  // --scale holds, whether or not it fits.
  EXPECT_EQ(scaleForPicture(display, {1024, 768}, 2, 3), 3);
  EXPECT_EQ(scaleForPicture(display, {640, 480}, 2, 1), 1);
}

}  // namespace
}  // namespace kemt
