/*
 * Checks the sums that size and place the window and the picture in it. A mode's size is first
 * corrected for its aspect, then the largest whole scale for a room is found, and the window fit
 * combines that with a preferred or fixed scale. Placement then moves a window of a given size
 * onto the usable area, borders included. The last test chooses between whole scaling and
 * shrinking for an output. The cases sit mostly on the edges, where one pixel changes the result.
 */
#include "host/window_scale.h"

#include <gtest/gtest.h>

namespace kemt {
namespace {

// Width and height are doubled independently: 320 x 200 doubles both, 640 x 200 only the height,
// and 360 x 480 only the width.
TEST(WindowScale, LowResolutionsAreDoubledForThePcAspect) {
  EXPECT_EQ(aspectCorrected({320, 200}), (PixelSize{640, 400}));
  EXPECT_EQ(aspectCorrected({640, 200}), (PixelSize{640, 400}));
  EXPECT_EQ(aspectCorrected({360, 480}), (PixelSize{720, 480}));
  EXPECT_EQ(aspectCorrected({640, 480}), (PixelSize{640, 480}));
  EXPECT_EQ(aspectCorrected({1024, 768}), (PixelSize{1024, 768}));
}

// The smaller of the two whole quotients decides: 1920 / 640 is 3 but 1040 / 480 is 2, so the
// scale is 2. A result of 0 means the picture does not fit even once, while an empty picture gives
// 1 and must not lead to a division by zero.
TEST(WindowScale, TheLargestWholeScaleThatFitsTheRoom) {
  struct Case {
    PixelSize room, picture;
    int scale;
  };
  const Case cases[] = {
      {{1280, 1024}, {640, 480}, 2},  // exactly twice the width
      {{1279, 1024}, {640, 480}, 1},  // one pixel short
      {{1920, 1040}, {640, 480}, 2},  // the height decides
      {{2560, 1400}, {640, 400}, 3},
      {{3840, 2120}, {640, 480}, 4},
      {{1366, 728}, {800, 600}, 1},
      {{800, 600}, {1280, 1024}, 0},  // not even once
      {{1920, 1080}, {0, 0}, 1},      // no picture yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(largestWholeScale(c.room, c.picture), c.scale)
        << c.room.width << "x" << c.room.height << " for " << c.picture.width << "x"
        << c.picture.height;
  }
}

// The preferred scale is an upper limit that gives way to a smaller room, while a fixed scale
// replaces it. The last member of the fit is true just in the cases whose fixed scale does not
// fit.
TEST(WindowScale, TheWindowFitsTheRoomForEveryMode) {
  struct Case {
    const char* what;
    PixelSize room, picture;
    int preferredScale;
    std::optional<int> fixedScale;
    WindowFit fit;
  };
  // Scale 0 marks a picture shrunk by a fraction, with sizes rounded down: 800 x 600 in a room 500
  // high becomes 800 * 500 / 600 = 666 wide. A room of zero or negative size counts as unknown, so
  // the scale is kept as asked: 640 x 480 at 4 gives 2560 x 1920.
  const Case cases[] = {
      {"opened at 2 for the text screen, a mode that still fits at 2 keeps it",
       {1920, 1040}, {640, 480}, 2, std::nullopt, {{1280, 960}, 2}},
      {"a mode that fits only at 1", {1920, 1040}, {1024, 768}, 2, std::nullopt, {{1024, 768}, 1}},
      {"a larger room never grows the window past the scale it opened with",
       {3840, 2120}, {640, 480}, 2, std::nullopt, {{1280, 960}, 2}},
      {"a 1280 x 1000 display less a title bar takes 640 x 480 at 2 exactly",
       {1280, 960}, {640, 480}, 2, std::nullopt, {{1280, 960}, 2}},
      {"one pixel less, and 640 x 480 goes down to 1",
       {1280, 959}, {640, 480}, 2, std::nullopt, {{640, 480}, 1}},
      {"a mode larger than the room is shrunk to the width, keeping its aspect",
       {1280, 1000}, {1280, 1024}, 1, std::nullopt, {{1250, 1000}, 0}},
      {"shrunk to the height", {1000, 500}, {800, 600}, 1, std::nullopt, {{666, 500}, 0}},
      {"--scale holds where it fits", {1920, 1040}, {640, 480}, 2, 1, {{640, 480}, 1}},
      {"--scale 3 for 640 x 400 on a 1920 x 1240 room", {1920, 1240}, {640, 400}, 1, 3,
       {{1920, 1200}, 3}},
      {"--scale that does not fit takes the largest whole scale that does", {1920, 1040},
       {1024, 768}, 3, 3, {{1024, 768}, 1, true}},
      {"--scale that does not fit a mode larger than the room", {800, 600}, {1024, 768}, 2, 2,
       {{800, 600}, 0, true}},
      {"a display that cannot say keeps the preferred scale", {0, 0}, {640, 480}, 2, std::nullopt,
       {{1280, 960}, 2}},
      {"or --scale", {0, 0}, {640, 480}, 1, 4, {{2560, 1920}, 4}},
      {"decorations larger than the display leave no room to know", {-20, -40}, {640, 480}, 1,
       std::nullopt, {{640, 480}, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowFitFor(c.room, c.picture, c.preferredScale, c.fixedScale), c.fit) << c.what;
  }
}

// Positions and sizes are those of the inside of the window, without its borders, so the borders
// have to be added on each side before comparing with the area.
TEST(WindowScale, TheWindowIsMovedOnlyAsFarAsItTakesToLieOnTheUsableArea) {
  const PixelArea display{{0, 0}, {1280, 1000}};
  const PixelArea belowAPanel{{0, 32}, {1920, 1048}};
  // Its origin is not zero: the right edge lies at 1920 + 1600 = 3520, so a window 1280 wide can
  // start at 2240 at most.
  const PixelArea secondDisplay{{1920, 0}, {1600, 900}};
  const WindowBorders none{};
  const WindowBorders titleBar{30, 2, 2, 2};
  struct Case {
    const char* what;
    PixelArea usable;
    WindowBorders borders;
    PixelPoint inside;
    PixelSize size;
    PixelPoint placed;
  };
  // With the title bar, the lowest top for a height of 960 is 1000 - 960 - 2 = 38, and the
  // rightmost left for a width of 640 is 1280 - 640 - 2 = 638. When the window is larger than the
  // area both limits cannot hold, and the left and top ones win, which keeps the title bar in
  // reach.
  const Case cases[] = {
      {"a window that lies on the display stays", display, none, {0, 100}, {1280, 800}, {0, 100}},
      {"the desktop's mode grows it past the bottom: moved up", display, none, {0, 100},
       {1280, 960}, {0, 40}},
      {"with its title bar and frame", display, titleBar, {160, 130}, {1000, 960}, {160, 38}},
      {"past the right edge", display, titleBar, {900, 100}, {640, 480}, {638, 100}},
      {"above and left of the area", belowAPanel, titleBar, {-50, 0}, {640, 480}, {2, 62}},
      {"on a second display", secondDisplay, none, {3000, 500}, {1280, 800}, {2240, 100}},
      {"larger than the area: its top-left corner on the area's", display, titleBar, {300, 300},
       {1400, 1100}, {2, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeInside(c.usable, c.borders, c.inside, c.size), c.placed) << c.what;
  }
}

// Whole scaling needs the picture to fit at least once in both directions; 1280 x 1024 misses an
// output 1000 high although its width fits. An output of no size counts as too small.
TEST(WindowScale, ThePictureShowsWholeInTheOutput) {
  struct Case {
    PixelSize output, picture;
    PictureScaling scaling;
  };
  const Case cases[] = {
      {{1280, 1000}, {640, 480}, PictureScaling::Whole},    // full screen: twice, with bars
      {{1280, 960}, {1280, 960}, PictureScaling::Whole},    // exactly once
      {{1280, 1000}, {1280, 1024}, PictureScaling::Shrunk},  // 24 lines too many
      {{1000, 700}, {1024, 768}, PictureScaling::Shrunk},    // a window made smaller
      {{0, 0}, {640, 400}, PictureScaling::Shrunk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictureScalingFor(c.output, c.picture), c.scaling)
        << c.output.width << "x" << c.output.height << " for " << c.picture.width << "x"
        << c.picture.height;
  }
}

}  // namespace
}  // namespace kemt
