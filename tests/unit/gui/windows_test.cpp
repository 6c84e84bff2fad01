// Windows and their frames in every style, the hit test, and the boxes and
// sliders drawn from the same figures, run as programs.
#include "tests/support/program_run.h"

#include "gfx/primitives.h"
#include "gui/figures.h"
#include "gui/windows.h"

namespace kemt::testing {
namespace {

constexpr int BACKGROUND = 3;  // a colour no figure uses by default

class WindowsTest : public ProgramRun {
 protected:
  // Runs the lines on a mode 12 screen painted in the background colour,
  // with the window style given, then END; the run must end normally.
  void runInMode(std::string_view mode, int style, const std::vector<std::string_view>& lines) {
    std::string program = programOf({"INITSCREEN", mode, "WINSTYLE", std::to_string(style), "LINEBF",
                                     "-2000", "-2000", "2000", "2000", std::to_string(BACKGROUND)});
    for (const std::string_view line : lines) program += std::string(line) + "\r\n";
    ASSERT_EQ(run(program + "END\r\n").reason, EndReason::End) << errorText();
  }
  void runLines(int style, const std::vector<std::string_view>& lines) { runInMode("12", style, lines); }

  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  // The colours of a row of pixels from x1 to x2.
  std::vector<int> row(int y, int x1, int x2) {
    std::vector<int> colours;
    for (int x = x1; x <= x2; ++x) colours.push_back(pixel(x, y));
    return colours;
  }
  // Whether every pixel of a box has the colour.
  bool boxIs(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (pixel(x, y) != colour) return false;
      }
    }
    return true;
  }
  // Every pixel of the screen's top-left corner, relative to an origin.
  std::vector<int> pixelsFrom(int originX, int originY, int width, int height) {
    std::vector<int> colours;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) colours.push_back(pixel(originX + x, originY + y));
    }
    return colours;
  }
};

const std::vector<std::string_view> WINDOW_AT_100_50 = {"WIN", "100", "50", "299", "199", "REWIN"};

TEST_F(WindowsTest, RaisedWindowHasStripedTitleAndRecessedCloseBox) {
  runLines(1, WINDOW_AT_100_50);
  EXPECT_EQ(pixel(100, 50), 7);  // the outer top and left edges keep the face
  EXPECT_EQ(pixel(200, 50), 7);
  EXPECT_EQ(pixel(100, 120), 7);
  EXPECT_EQ(pixel(99, 50), BACKGROUND);
  EXPECT_EQ(pixel(101, 120), 15);  // inner left, lit
  EXPECT_EQ(pixel(200, 51), 15);   // inner top, lit
  EXPECT_EQ(pixel(200, 199), 0);   // outer bottom, dark
  EXPECT_EQ(pixel(299, 120), 0);   // outer right, dark
  EXPECT_EQ(pixel(200, 198), 8);   // inner bottom, shadow
  EXPECT_EQ(pixel(298, 120), 8);   // inner right, shadow
  EXPECT_EQ(pixel(150, 150), 7);   // the face
  // The title strip (113, 53)-(296, 61): lit, with shadow stripes on every other row.
  for (int y = 53; y <= 61; ++y) {
    const int expected = y % 2 == 1 ? 8 : 15;
    EXPECT_EQ(pixel(113, y), expected) << y;
    EXPECT_EQ(pixel(296, y), expected) << y;
  }
  EXPECT_EQ(pixel(112, 54), 7);
  EXPECT_EQ(pixel(297, 54), 7);
  EXPECT_EQ(pixel(200, 62), 7);
  // The close box rings in (103, 53)-(111, 61).
  EXPECT_EQ(pixel(107, 61), 15);  // outer ring, lit at the bottom and right
  EXPECT_EQ(pixel(111, 57), 15);
  EXPECT_EQ(pixel(107, 53), 8);   // and in shadow at the top and left
  EXPECT_EQ(pixel(103, 57), 8);
  EXPECT_EQ(pixel(107, 54), 15);  // inner ring, lit at the top and left
  EXPECT_EQ(pixel(104, 57), 15);
  EXPECT_EQ(pixel(107, 60), 8);
  EXPECT_EQ(pixel(110, 57), 8);
  EXPECT_EQ(pixel(107, 57), 7);   // the box's middle shows the face
}

TEST_F(WindowsTest, FlatWindowHasBlackFrameTitleBarAndCloseBoxDash) {
  runLines(2, WINDOW_AT_100_50);
  EXPECT_EQ(row(50, 100, 299), std::vector<int>(200, 0));  // the strip's top row
  EXPECT_EQ(row(60, 100, 299), std::vector<int>(200, 0));  // and its bottom row
  EXPECT_EQ(pixel(100, 120), 0);
  EXPECT_EQ(pixel(299, 120), 0);
  EXPECT_EQ(pixel(200, 199), 0);
  EXPECT_TRUE(boxIs(101, 61, 298, 198, 7));
  EXPECT_TRUE(boxIs(101, 51, 109, 53, 8));  // the close box around its dash
  EXPECT_TRUE(boxIs(101, 56, 109, 59, 8));
  EXPECT_TRUE(boxIs(102, 54, 108, 55, 0));  // the dash
  EXPECT_EQ(pixel(101, 54), 8);
  EXPECT_EQ(pixel(109, 55), 8);
  EXPECT_EQ(pixel(110, 55), 0);  // between the box and the bar
  EXPECT_TRUE(boxIs(111, 51, 298, 59, 4));  // the title bar
}

TEST_F(WindowsTest, OtherStylesDrawOnlyTheDash) {
  runLines(4, WINDOW_AT_100_50);
  EXPECT_TRUE(boxIs(102, 54, 108, 55, 0));
  EXPECT_EQ(pixel(101, 54), BACKGROUND);
  EXPECT_EQ(pixel(100, 50), BACKGROUND);
  EXPECT_EQ(pixel(200, 199), BACKGROUND);

  // Style 3 on the library path draws no boxes at all, so the screen stays black.
  runLines(3, WINDOW_AT_100_50);
  EXPECT_EQ(pixel(102, 54), 0);
  EXPECT_EQ(pixel(150, 150), 0);
  // On the direct path the dash is drawn over the background.
  runInMode("15", 3, WINDOW_AT_100_50);
  EXPECT_TRUE(boxIs(102, 54, 108, 55, 0));
  EXPECT_EQ(pixel(150, 150), BACKGROUND);
}

TEST_F(WindowsTest, DirectPathDrawsTheSameWindowAsTheLibrary) {
  for (const int style : {1, 2}) {
    runLines(style, WINDOW_AT_100_50);
    const std::vector<int> library = pixelsFrom(98, 48, 204, 154);
    runInMode("15", style, WINDOW_AT_100_50);
    EXPECT_EQ(pixelsFrom(98, 48, 204, 154), library) << style;
    // The same window at another origin on the direct path, relative to it.
    runInMode("15", style, {"WIN", "300", "200", "499", "349", "REWIN"});
    EXPECT_EQ(pixelsFrom(298, 198, 204, 154), library) << style;
  }
}

TEST_F(WindowsTest, FrameColoursAreReadFromTheCellsAtEachDrawing) {
  runLines(2, {"TORAM", "3", "9", "TORAM", "2", "12", "WIN", "100", "50", "299", "199", "REWIN"});
  EXPECT_EQ(pixel(200, 55), 9);
  EXPECT_EQ(pixel(150, 150), 12);
}

TEST_F(WindowsTest, RaisedFrameLeavesItsOuterTopAndLeftEdges) {
  runLines(2, {});  // slot 1's window is 0, 0, 0, 0: window and screen coordinates agree
  drawRaisedFrame(machine(), machine().current(), 0, 0, 10, 10);
  for (int i = 0; i <= 9; ++i) {
    EXPECT_EQ(pixel(0, i), BACKGROUND) << i;
    EXPECT_EQ(pixel(i, 0), BACKGROUND) << i;
  }
  EXPECT_EQ(pixel(0, 10), 0);  // crossed by the outer bottom
  EXPECT_EQ(pixel(10, 0), 0);  // and by the outer right
  EXPECT_EQ(pixel(1, 1), 15);
  EXPECT_EQ(pixel(1, 8), 15);
  EXPECT_EQ(pixel(1, 9), 8);  // the inner left stops above the inner bottom
  drawSunkenFrame(machine(), machine().current(), 20, 0, 30, 10);
  EXPECT_EQ(pixel(20, 0), 0);
  EXPECT_EQ(pixel(20, 9), 0);
  EXPECT_EQ(pixel(20, 10), 15);
  EXPECT_EQ(pixel(30, 0), 15);
  EXPECT_EQ(pixel(21, 1), 8);
  EXPECT_EQ(pixel(29, 1), 8);
}

TEST_F(WindowsTest, HitTestRespectsTheWindowsOfHigherSlots) {
  beforeRun = [](Machine& machine) {
    machine.slots[2].winX1 = 0, machine.slots[2].winY1 = 0;
    machine.slots[2].winX2 = 639, machine.slots[2].winY2 = 479;
    machine.slots[5].winX1 = 200, machine.slots[5].winY1 = 100;
    machine.slots[5].winX2 = 300, machine.slots[5].winY2 = 200;
  };
  runLines(2, {});
  Machine& m = machine();
  struct Case {
    const char* what;
    int slot;
    int x1, y1, x2, y2;  // the rectangle tested, screen coordinates
    int x, y;            // the pointer
    bool hit;
  };
  const Case cases[] = {
      {"inside, uncovered", 3, 100, 100, 199, 199, 150, 150, true},
      {"inside, covered by slot 5", 3, 100, 100, 299, 199, 250, 150, false},
      {"covered only by slot 2, which lies behind", 3, 100, 100, 199, 199, 120, 120, true},
      {"on the rectangle's corner", 3, 100, 100, 199, 199, 199, 199, true},
      {"just outside the rectangle", 3, 100, 100, 199, 199, 99, 150, false},
      {"slot 5 is not covered by its own window", 5, 200, 100, 300, 200, 250, 150, true},
      {"a free slot above with 0, 0, 0, 0 covers the screen's corner", 3, 0, 0, 9, 9, 0, 0, false},
      {"slot 20 has nothing above it", 20, 0, 0, 9, 9, 0, 0, true},
      {"a rectangle with its corners exchanged is never hit", 3, 199, 199, 100, 100, 150, 150, false},
  };
  for (const Case& c : cases) {
    m.mouseState.mouseX = std::int16_t(c.x);
    m.mouseState.mouseY = std::int16_t(c.y);
    EXPECT_EQ(pointerHitsRect(m, c.slot, c.x1, c.y1, c.x2, c.y2), c.hit) << c.what;
  }
}

TEST_F(WindowsTest, OpeningAnimationGrowsFromTheCentre) {
  runLines(2, {"WIN", "100", "50", "300", "150", "NEWWIN"});
  // W = 200 and H = 100: 100 passes fill (0, 0)-(200, 100) with the face.
  EXPECT_TRUE(boxIs(100, 50, 300, 150, 7));
  EXPECT_EQ(pixel(99, 100), BACKGROUND);
  EXPECT_EQ(pixel(301, 100), BACKGROUND);
  EXPECT_EQ(pixel(200, 49), BACKGROUND);
  EXPECT_EQ(pixel(200, 151), BACKGROUND);
  // The animation draws no frame.
  EXPECT_EQ(machine().slots[1].winX1, 100);

  // A window less than two pixels wide has no passes, and nothing fails.
  for (const char* right : {"100", "101", "90"}) {
    runLines(2, {"WIN", "100", "50", right, "150", "NEWWIN"});
    EXPECT_EQ(pixel(100, 100), BACKGROUND) << right;
  }
}

TEST_F(WindowsTest, OpeningAnimationOnTheDirectPathEndsTheStep) {
  // The slider under the held button only reacts when a window manager poll
  // came before it: the drawing in the block left the mouse state empty,
  // and only the end of the step lets the next poll see the pointer.
  const std::string events = "0 key SPACE\n0 mouse 107 110 left\n";
  for (const auto& [mode, storesValue] : {std::pair{"12", false}, std::pair{"15", true}}) {
    std::string program = programOf({"INITSCREEN", mode, "WIN", "0", "0", "639", "479", "VARIS",
                                     "VAR1", "-1", "+", "LINEBF", "0", "0", "1", "1", "1", "NEWWIN",
                                     "CHECKMBOX", "100", "20", "115", "120", "VAR1", "-", "END"});
    ASSERT_EQ(run(program, "OS.OS", events).reason, EndReason::End) << errorText();
    EXPECT_EQ(slot(1).numbers[0] != -1, storesValue) << mode;
    if (mode == std::string_view("15")) {
      EXPECT_EQ(pixel(320, 240), 0);  // nothing drawn
    }
  }
}

TEST_F(WindowsTest, StyleIsRoundedAndMoveCommandsCountAsHandled) {
  runLines(1, {"WINSTYLE", "2.5"});
  EXPECT_EQ(machine().winStyle, 2);
  runLines(1, {"WINSTYLE", "3.5"});
  EXPECT_EQ(machine().winStyle, 4);
  // With the capture on, a handled command is not captured.
  runLines(2, {"ENUNKCOM", "MOVE=0", "DISUNKCOM"});
  EXPECT_TRUE(slot(1).windowFixed);
  EXPECT_EQ(machine().dataCells.strRamCells[1], "");
  runLines(2, {"MOVE=0", "ENUNKCOM", "MOVE=1", "DISUNKCOM"});
  EXPECT_FALSE(slot(1).windowFixed);
  EXPECT_EQ(machine().dataCells.strRamCells[1], "");
}

TEST_F(WindowsTest, BoxesFollowTheWindowStyle) {
  const std::vector<std::string_view> raised = {"DRWBOXSTD", "10", "10", "50", "30"};
  const std::vector<std::string_view> pressed = {"DRWBOXINV", "10", "10", "50", "30"};

  runLines(2, raised);
  EXPECT_EQ(row(10, 10, 50), std::vector<int>(41, 0));
  EXPECT_EQ(row(30, 10, 50), std::vector<int>(41, 0));
  EXPECT_EQ(pixel(10, 20), 0);
  EXPECT_EQ(pixel(50, 20), 0);
  EXPECT_TRUE(boxIs(11, 11, 49, 29, 7));

  runLines(4, raised);
  EXPECT_EQ(row(10, 10, 50), std::vector<int>(41, 0));
  EXPECT_EQ(pixel(10, 20), 0);
  EXPECT_EQ(pixel(50, 29), 0);
  EXPECT_TRUE(boxIs(11, 11, 49, 29, BACKGROUND));  // the inside is not touched

  runLines(3, raised);
  EXPECT_TRUE(boxIs(10, 10, 50, 30, 0));  // style 3: nothing drawn on the black screen

  runLines(1, raised);
  EXPECT_EQ(pixel(10, 10), 15);  // the lit edge is the outermost top and left line
  EXPECT_EQ(pixel(10, 29), 15);
  EXPECT_EQ(pixel(49, 10), 15);
  EXPECT_EQ(pixel(10, 30), 0);
  EXPECT_EQ(pixel(50, 10), 0);
  EXPECT_EQ(pixel(11, 29), 8);
  EXPECT_EQ(pixel(49, 11), 8);
  EXPECT_TRUE(boxIs(11, 11, 48, 28, 7));

  runLines(2, pressed);
  EXPECT_TRUE(boxIs(10, 10, 50, 11, 0));  // a two-pixel border
  EXPECT_TRUE(boxIs(10, 10, 11, 30, 0));
  EXPECT_TRUE(boxIs(49, 10, 50, 30, 0));
  EXPECT_TRUE(boxIs(10, 29, 50, 30, 0));
  EXPECT_TRUE(boxIs(12, 12, 48, 28, 7));

  runLines(4, pressed);
  EXPECT_EQ(pixel(10, 10), 8);  // shadow on the top and left
  EXPECT_EQ(pixel(10, 29), 8);
  EXPECT_EQ(pixel(50, 30), 15);  // light on the bottom and right
  EXPECT_EQ(pixel(11, 30), 15);
  EXPECT_EQ(pixel(10, 30), BACKGROUND);
  EXPECT_TRUE(boxIs(11, 11, 49, 29, 7));

  runLines(1, pressed);
  EXPECT_EQ(pixel(10, 10), 0);  // the sunken frame over the face
  EXPECT_EQ(pixel(50, 30), 15);
  EXPECT_EQ(pixel(11, 11), 8);
  EXPECT_EQ(pixel(30, 20), 7);
}

TEST_F(WindowsTest, SliderKnobSitsAtTheValue) {
  struct Case {
    const char* value;
    int knobTop;
  };
  for (const Case c : {Case{"0", 20}, Case{"87", 107}, Case{"10.5", 30}}) {
    runLines(2, {"DRAWMBOX", "100", "20", "115", "120", c.value});
    const int top = c.knobTop + 3, bottom = c.knobTop + 10;
    EXPECT_EQ(pixel(104, top + 1), 15) << c.value;        // the knob's inner left
    EXPECT_EQ(pixel(108, bottom), 0) << c.value;          // its outer bottom
    EXPECT_EQ(pixel(112, top + 2), 0) << c.value;         // its outer right
    EXPECT_EQ(pixel(108, bottom - 1), 8) << c.value;      // its inner bottom
    EXPECT_EQ(pixel(108, top - 1), 7) << c.value;         // the face above it
    EXPECT_EQ(pixel(108, bottom + 1), 7) << c.value;      // and below
  }
  // The track is a sunken frame over the face.
  EXPECT_EQ(pixel(100, 20), 0);
  EXPECT_EQ(pixel(115, 120), 15);
  EXPECT_EQ(pixel(101, 21), 8);
}

TEST_F(WindowsTest, SliderWiderThanTallIsASmallError) {
  const std::string events = "0 key SPACE\n5 key x\n";
  std::string program =
      programOf({"INITSCREEN", "12", "DRAWMBOX", "0", "0", "100", "50", "0", "VARIS", "VAR1", "1",
                 "DRAWMBOX", "300", "20", "315", "120", "0", "DRAWMBOX", "400", "0", "450", "50", "0",
                 "END"});
  ASSERT_EQ(run(program, "OS.OS", events).reason, EndReason::End) << errorText();
  const std::string message = " Small error 00:01: DRAWMBOX must show a vertical box! Hit any key... ";
  EXPECT_EQ(screenRow(1).substr(0, message.size()), message);
  EXPECT_EQ(machine().pc.speaker.beeps(), 1u);
  EXPECT_EQ(slot(1).numbers[0], 1);  // the program went on after the operands
  EXPECT_EQ(pixel(50, 40), 0);       // the wide slider drew nothing
  EXPECT_EQ(pixel(301, 21), 8);      // the tall one far to the right drew normally
  EXPECT_EQ(pixel(315, 120), 15);
  EXPECT_EQ(pixel(450, 50), 15);     // and so did the square one
}

}  // namespace
}  // namespace kemt::testing
