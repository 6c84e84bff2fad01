// Screen modes, the two drawing paths, the palette, the font and the pixel
// commands, run as programs.
#include "tests/support/program_run.h"

#include <random>
#include <set>

#include "gfx/primitives.h"
#include "kernel/base/error_texts.h"

namespace kemt::testing {
namespace {

class GfxTest : public ProgramRun {
 protected:
  // Runs the lines, then END; the run must end normally.
  void runLines(const std::vector<std::string_view>& lines) {
    std::string program;
    for (const std::string_view line : lines) program += std::string(line) + "\r\n";
    ASSERT_EQ(run(program + "END\r\n").reason, EndReason::End) << errorText();
  }
  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  const VideoAdapter& display() { return machine().pc.video; }
  // Puts slot 1's window at (x, y), as a window command would.
  void windowAt(int x, int y) {
    beforeRun = [x, y](Machine& machine) {
      machine.slots[1].winX1 = std::int16_t(x);
      machine.slots[1].winY1 = std::int16_t(y);
    };
  }
};

TEST_F(GfxTest, InitScreenSelectsModeAndPath) {
  struct Case {
    const char* mode;
    bool fastVideo;
    int width, height, bankStepFactor, adapter, vesaShown;
  };
  const Case cases[] = {
      {"15", true, 640, 480, 16, 6, 0x101},
      {"18", true, 1280, 1024, 4, 6, 0x107},
      {"12", false, 0, 0, 0, 4, 0},
      {"0", false, 0, 0, 0, 4, 0},
  };
  beforeRun = [](Machine& machine) { machine.drawing.videoType = 4; };
  for (const Case& c : cases) {
    runLines({"INITSCREEN", c.mode});
    const DrawingState& state = machine().drawing;
    EXPECT_EQ(state.fastVideo, c.fastVideo) << c.mode;
    EXPECT_EQ(state.screenWidth, c.width) << c.mode;
    EXPECT_EQ(state.screenHeight, c.height) << c.mode;
    EXPECT_EQ(state.bytesPerLine, c.width) << c.mode;
    EXPECT_EQ(state.bankStepFactor, c.bankStepFactor) << c.mode;
    EXPECT_EQ(machine().dataCells.ramCells[0], std::stof(c.mode));
    EXPECT_EQ(machine().dataCells.ramCells[12], c.adapter) << c.mode;
    EXPECT_EQ(display().shownVesaMode(), c.vesaShown) << c.mode;
  }
  // Beyond 18: mode 12 is shown with the direct path, the geometry stays.
  runLines({"INITSCREEN", "16", "INITSCREEN", "20"});
  EXPECT_TRUE(machine().drawing.fastVideo);
  EXPECT_EQ(display().shownVesaMode(), 0);
  EXPECT_EQ(display().mode(), 12);
  EXPECT_EQ(machine().drawing.screenWidth, 800);

  for (const char* bad : {"5", "6", "-1"}) {
    EXPECT_EQ(run(programOf({"INITSCREEN", bad, "END"})).reason, EndReason::Fatal) << bad;
    EXPECT_EQ(errorText(), error_text::INITSCREEN);
  }
}

TEST_F(GfxTest, DirectPixelsSwitchBanksOnlyWhenNeeded) {
  runLines({"INITSCREEN", "18", "PSET", "0", "52", "9"});
  EXPECT_EQ(machine().drawing.currentBank, 1);  // offset 66560 lies in bank 1
  EXPECT_EQ(display().videoWindowPosition(), 4);
  EXPECT_EQ(display().readVideoMemory(1024), 9);
  EXPECT_EQ(pixel(0, 52), 9);
  EXPECT_EQ(pixel(1280, 0), -1);  // off the screen
}

TEST_F(GfxTest, DirectLinesHaveTheLibraryPixels) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(-50, 700), y(-50, 530);
  for (int line = 0; line < 40; ++line) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    const std::string coordinates[] = {std::to_string(x1), std::to_string(y1), std::to_string(x2),
                                       std::to_string(y2)};
    const auto pixelsIn = [&](const char* mode) {
      std::vector<std::string_view> lines = {"INITSCREEN", mode, "LINE", coordinates[0],
                                             coordinates[1], coordinates[2], coordinates[3], "7"};
      runLines(lines);
      std::set<std::pair<int, int>> set;
      for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
          if (pixel(px, py) == 7) set.emplace(px, py);
        }
      }
      return set;
    };
    const auto library = pixelsIn("12");
    const auto direct = pixelsIn("15");
    EXPECT_EQ(library, direct) << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

TEST_F(GfxTest, DirectBoxesAreClampedAndClipped) {
  runLines({"INITSCREEN", "15", "LINEBF", "630", "470", "700", "500", "5", "LINEBF", "20", "0",
            "10", "5", "6", "LINEBF", "-5", "-5", "2", "2", "3"});
  EXPECT_EQ(pixel(630, 470), 5);
  EXPECT_EQ(pixel(639, 479), 5);
  EXPECT_EQ(pixel(0, 471), 0);   // nothing wrapped to the left edge
  EXPECT_EQ(pixel(15, 2), 0);    // x1 > x2 draws nothing
  EXPECT_EQ(pixel(0, 0), 3);     // clipped at the top left, not written elsewhere
  EXPECT_EQ(pixel(639, 0), 0);
}

TEST_F(GfxTest, WindowStyleThreeSkipsLibraryBoxesOnly) {
  beforeRun = [](Machine& machine) { machine.winStyle = 3; };
  runLines({"INITSCREEN", "12", "LINEBF", "0", "0", "5", "5", "4"});
  EXPECT_EQ(pixel(2, 2), 0);
  runLines({"INITSCREEN", "15", "LINEBF", "0", "0", "5", "5", "4"});
  EXPECT_EQ(pixel(2, 2), 4);
}

TEST_F(GfxTest, DrawingIsInWindowCoordinatesAndFillInScreenCoordinates) {
  windowAt(100, 50);
  runLines({"INITSCREEN", "12", "PSET", "3", "4", "2", "LINE", "0", "0", "0", "10", "1", "LINEBF",
            "200", "200", "210", "210", "4", "FILL", "305", "255", "4"});
  EXPECT_EQ(pixel(103, 54), 2);
  EXPECT_EQ(pixel(100, 60), 1);
  EXPECT_EQ(pixel(100, 61), 0);
  EXPECT_EQ(pixel(305, 255), 4);  // the fill ran inside the box it started in
  EXPECT_EQ(pixel(299, 249), 0);

  runLines({"INITSCREEN", "15", "LINE", "0", "0", "0", "10", "1"});
  EXPECT_EQ(pixel(100, 50), 1);
  EXPECT_EQ(pixel(100, 60), 1);
}

TEST_F(GfxTest, DrawingOnTheTextScreenIsFatal) {
  for (const char* command : {"LINE", "LINEBF"}) {
    EXPECT_EQ(run(programOf({command, "0", "0", "1", "1", "1", "END"})).reason, EndReason::Fatal);
    EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + command);
  }
}

TEST_F(GfxTest, PaletteEntries) {
  runLines({"INITSCREEN", "12", "INITPAL", "63", "0", "0", "1"});
  EXPECT_EQ(display().palette()[1], (PaletteColour{0, 0, 63}));
  for (const auto& lines : std::vector<std::vector<std::string_view>>{
           {"INITSCREEN", "12", "INITPAL", "0", "64", "0", "1"},
           {"INITPAL", "1", "1", "1", "1"},  // the text screen takes no palette values
       }) {
    std::string program;
    for (const auto line : lines) program += std::string(line) + "\r\n";
    EXPECT_EQ(run(program + "END\r\n").reason, EndReason::Fatal);
    EXPECT_EQ(errorText(), error_text::INITPAL);
  }
  beforeRun = [](Machine& machine) { machine.winStyle = 3; };
  runLines({"INITPAL", "99", "0", "0", "1"});  // style 3: nothing happens, nothing fails
}

TEST_F(GfxTest, DrawingHidesThePointerAndLeavesTheMouseStateEmpty) {
  // In a block, so that no window manager poll comes between the drawing and the end.
  runLines({"INITSCREEN", "12", "SHOWMOUSE", "SETMOUSE", "10", "20", "+", "LINEBF", "0", "0", "5",
            "5", "1"});
  const MouseState& mouse = machine().mouseState;
  EXPECT_EQ(mouse.mouseX, 0);  // the show after drawing left its registers
  EXPECT_EQ(mouse.mouseButtons, 0);
  EXPECT_TRUE(machine().pc.mouseDriver.visible());
  EXPECT_EQ(machine().pc.mouseDriver.x(), 10);
}

TEST_F(GfxTest, MousePointReadsWindowPixels) {
  windowAt(100, 50);
  runLines({"INITSCREEN", "13", "PSET", "5", "5", "77", "MOUSEPOINT", "5", "5", "VAR2",
            "MOUSEPOINT", "5", "5", "setcol", "MOUSEPOINT", "5", "5", "VAR5", "MOUSEPOINT",
            "-200", "0", "VAR3"});
  EXPECT_EQ(slot(1).numbers[1], 77);
  EXPECT_EQ(machine().drawing.currentColour, 77);
  EXPECT_EQ(slot(1).texts[0], "");
  EXPECT_EQ(slot(1).numbers[2], -1);
}

TEST_F(GfxTest, MouseCommandsWorkInWindowCoordinates) {
  windowAt(100, 50);
  runLines({"INITSCREEN", "12", "MOUSEWIN", "0", "0", "99", "49", "SETMOUSE", "0", "0"});
  const MouseDriver& driver = machine().pc.mouseDriver;
  EXPECT_EQ(machine().mouseState.mouseX, 100);  // the set-position call's registers
  EXPECT_EQ(machine().mouseState.mouseY, 50);
  EXPECT_EQ(driver.rangeX1(), 100);
  EXPECT_EQ(driver.rangeX2(), 199);
  EXPECT_EQ(driver.rangeY2(), 99);
  runLines({"INITSCREEN", "12", "SETMOUSE", "5000", "-9"});
  EXPECT_EQ(machine().pc.mouseDriver.x(), 639);  // kept inside the range
  EXPECT_EQ(machine().pc.mouseDriver.y(), 41);
}

TEST_F(GfxTest, MouseDriverCoordinatesFollowTheMode) {
  runLines({"INITSCREEN", "13"});
  EXPECT_EQ(machine().pc.mouseDriver.rangeX2(), 639);  // 320 pixels read as 640
  EXPECT_EQ(machine().pc.mouseDriver.rangeY2(), 199);
  runLines({"INITSCREEN", "18"});
  EXPECT_EQ(machine().pc.mouseDriver.rangeX2(), 639);  // the range of mode 12 stays
  EXPECT_EQ(machine().pc.mouseDriver.rangeY2(), 479);
  runLines({"SETMOUSE", "13", "21"});
  EXPECT_EQ(machine().pc.mouseDriver.x(), 8);  // text mode: whole cells of 8
  EXPECT_EQ(machine().pc.mouseDriver.y(), 16);
}

class FontTest : public GfxTest {
 protected:
  FontTest() {
    // Every glyph has ink in its top-left cell only; glyph 'Z' has none.
    writeFile("fontstd.fnt", support::stubFont([](int code) { return code != 'Z'; }));
    writeFile("short.fnt", "x,y," + std::string(128 * 34, '.') + "\r\n");  // up to code 65
  }
};

TEST_F(FontTest, TextIsDrawnCellByCellFromTheWindowOrigin) {
  windowAt(100, 50);
  runLines({"INITSCREEN", "12", "LINEBF", "-100", "-50", "539", "429", "4", "FONT", "AB", "10",
            "20", "FONT", "x y", "10", "40"});
  EXPECT_EQ(pixel(110, 70), 4);   // style 2: no light pixel
  EXPECT_EQ(pixel(111, 71), 0);   // the shadow of "A"
  EXPECT_EQ(pixel(119, 71), 0);   // "B" starts 8 pixels on
  EXPECT_EQ(pixel(111, 91), 0);
  EXPECT_EQ(pixel(119, 91), 4);   // the blank draws nothing
  EXPECT_EQ(pixel(127, 91), 0);   // "y" starts 16 pixels after "x"

  beforeRun = [](Machine& machine) {
    machine.winStyle = 1;
    machine.slots[1].winX1 = 100;
    machine.slots[1].winY1 = 50;
  };
  runLines({"INITSCREEN", "12", "LINEBF", "-100", "-50", "539", "429", "4", "FONT", "A", "10",
            "20"});
  EXPECT_EQ(pixel(110, 70), 15);
  EXPECT_EQ(pixel(111, 71), 0);
}

TEST_F(FontTest, GlyphsAtTheScreensEdgesDrawWhatOfThemShowsOnBothPaths) {
  // Each glyph's only ink is its top-left cell, its shadow one pixel down and right.
  struct Case {
    const char* mode;
    const char *x, *y;
    int shadowX, shadowY;
  };
  const Case cases[] = {
      {"12", "-1", "5", 0, 6},       {"12", "5", "-1", 6, 0},      {"12", "638", "478", 639, 479},
      {"15", "-1", "-1", 0, 0},      {"15", "638", "478", 639, 479},
  };
  for (const Case& test : cases) {
    runLines({"INITSCREEN", test.mode, "LINEBF", "0", "0", "639", "479", "4", "FONT", "A", test.x, test.y});
    EXPECT_EQ(pixel(test.shadowX, test.shadowY), 0) << test.mode << " at " << test.x << ", " << test.y;
  }
  // A text that runs on past the right edge draws up to it.
  const std::string longText(200, 'A');
  runLines({"INITSCREEN", "12", "LINEBF", "0", "0", "639", "479", "4", "FONT", longText, "0", "0"});
  EXPECT_EQ(pixel(633, 1), 0);
  EXPECT_EQ(pixel(632, 1), 4);
}

TEST_F(FontTest, CharactersOutsideTheFontDrawAQuestionMark) {
  // Glyph '?' is drawn for the characters 9, 31 and 129 (a 255 would end the
  // program line); 127 and 128 have glyphs of their own.
  std::string glyphs;
  for (int code = 32; code <= 128; ++code) {
    std::string glyph(128, '.');
    if (code == '?' || code == 127 || code == 128) glyph[0] = 'A';
    glyphs += glyph;
  }
  writeFile("fontstd.fnt", "q\r\nq\r\n" + glyphs + "\r\n");
  runLines({"INITSCREEN", "12", "LINEBF", "0", "0", "639", "479", "4", "FONT", "\t\x1F\x81\x7F\x80",
            "0", "0"});
  for (int character = 0; character < 5; ++character) {
    EXPECT_EQ(pixel(character * 8 + 1, 1), 0) << character;
  }
}

TEST_F(FontTest, VariablesAreDrawnAsTheirValues) {
  runLines({"VARIS", "VAR1", "3.7", "VARIS", "VAR5", "VAR1", "INITSCREEN", "12", "FONT", "VAR5",
            "0", "0", "FONTVARLOC", "var1", "VAR9", "VAR9"});
  EXPECT_EQ(readFile("temp.tmp"), " 4 \r\n");
  // FONT drew " 3.7" (4 characters), FONTVARLOC " 4 " at 0, 0 as well.
  EXPECT_EQ(pixel(1 + 8, 1), 0);
}

TEST_F(FontTest, FontVarLocTakesItsPlaceFromVariables) {
  runLines({"INITSCREEN", "12", "LINEBF", "0", "0", "639", "479", "4", "VARIS", "VAR3", "12.5",
            "VARIS", "VAR4", "30", "FONTVARLOC", "a", "VAR3", "var4"});
  EXPECT_EQ(pixel(13, 31), 0);  // at window x 12, y 30
}

TEST_F(FontTest, GlyphsBeyondAShortFontAreFatal) {
  // The new font sends the program to its repair section, which goes on.
  EXPECT_EQ(run(programOf({"LOADFONT", "short.fnt", "REPAIR", "INITSCREEN", "12", "FONT", "A", "0",
                           "0", "FONT", "B", "0", "0", "END"}))
                .reason,
            EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "FONT");
  EXPECT_EQ(machine().dataCells.ramCells[0], 12);  // the program got as far as "B"

  // Nor does a glyph that would land off the screen pass unnoticed.
  for (const char* y : {"480", "-40"}) {
    EXPECT_EQ(run(programOf({"LOADFONT", "short.fnt", "REPAIR", "INITSCREEN", "12", "FONT", "AAB", "0", y, "END"}))
                  .reason,
              EndReason::Fatal)
        << y;
    EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "FONT");
  }
}

TEST_F(FontTest, LoadFontRequestsARepairOrFails) {
  // In a block, so that the run ends before a repair pass clears the flag.
  runLines({"+", "LOADFONT", "short.fnt"});
  EXPECT_TRUE(machine().repairFlag);
  EXPECT_EQ(machine().fontGlyphs.size(), 128u * 34);
  EXPECT_EQ(run(programOf({"VARIS", "VAR6", "none.fnt", "LOADFONT", "VAR6", "END"})).reason,
            EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::LOADFONT) + "none.fnt");
}

}  // namespace
}  // namespace kemt::testing
