// What programs do with the mouse and the keyboard: sliders moved by the
// pointer, cursor fields, the pointer position, the key of the step and the
// edited input line, run as programs with scripted input.
#include "tests/support/program_run.h"

#include "gfx/primitives.h"
#include "kernel/base/error_texts.h"

namespace kemt::testing {
namespace {

constexpr int BACKGROUND = 3;

class CursorFieldsTest : public ProgramRun {
 protected:
  CursorFieldsTest() {
    // Every glyph has ink in its top-left cell only, so a character drawn at
    // pen (x, y) shows as one black pixel at (x + 1, y + 1).
    writeFile("fontstd.fnt", support::stubFont([](int) { return true; }));
  }

  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  float cell(int index) { return machine().dataCells.ramCells[std::size_t(index)]; }

  // A mode 12 screen in the background colour, the first program's window
  // at (100, 50)-(399, 299), then the lines given.
  static std::string inWindow(std::vector<std::string_view> lines) {
    std::string text = programOf({"INITSCREEN", "12", "LINEBF", "-2000", "-2000", "2000", "2000",
                                  std::to_string(BACKGROUND), "WIN", "100", "50", "399", "299"});
    for (const std::string_view line : lines) text += std::string(line) + "\r\n";
    return text + programOf({"REPAIR", "END"});
  }
  static std::string pointerAt(int x, int y, std::string_view buttons, double time = 0) {
    return std::to_string(time) + " mouse " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::string(buttons) + "\n";
  }
};

TEST_F(CursorFieldsTest, SliderFollowsAClickOnItsTrack) {
  // The slider 100, 20, 115, 120 lies at screen (200, 70)-(215, 170); its
  // hit area leaves out 7 rows at the top and 6 at the bottom.
  const std::string slider = inWindow({"VARIS", "VAR1", "-1", "LOOP", "CHECKMBOX", "100", "20", "115",
                                       "120", "VAR1", "IF>THEN", "VAR1", "-1", "END", "ENDIF", "GOTO",
                                       "loop"});
  struct Case {
    const char* what;
    int windowRow;
    std::string_view buttons;
    float value;  // -1: nothing stored
  };
  const Case cases[] = {
      {"the middle of the track", 60, "left", 33},
      {"the last row of the hit area", 114, "left+right", 87},
      {"the first row of the hit area", 27, "left", 0},
      {"within 7 rows of the top", 25, "left", -1},
      {"within 6 rows of the bottom", 115, "left", -1},
      {"the button up", 60, "", -1},
      {"the right button alone", 60, "right", -1},
  };
  for (const Case& c : cases) {
    run(slider, "OS.OS", "0 key SPACE\n" + pointerAt(207, 50 + c.windowRow, c.buttons, 1), 2);
    EXPECT_EQ(slot(1).numbers[0], c.value) << c.what;
  }
  // The knob of the first case: a raised frame from (103, 56) to (112, 63).
  run(slider, "OS.OS", "0 key SPACE\n" + pointerAt(207, 110, "left", 1), 2);
  EXPECT_EQ(pixel(204, 107), 15);
  EXPECT_EQ(pixel(204, 112), 8);
  EXPECT_EQ(pixel(212, 113), 0);
  EXPECT_EQ(pixel(207, 114), 7);  // the face below the knob
  EXPECT_EQ(pixel(200, 70), 0);   // the track's sunken frame
  EXPECT_EQ(pixel(215, 170), 15);
}

TEST_F(CursorFieldsTest, SliderReactsOnlyToWhatIsReallyUnderThePointer) {
  const std::vector<std::string_view> check = {"CHECKMBOX", "100", "20", "115", "120", "VAR1"};
  writeFile("cover.os", programOf({"WIN", "205", "100", "250", "150", "LOOP", "GOTO", "loop"}));
  struct Case {
    const char* what;
    std::vector<std::string_view> lines;
  };
  std::vector<Case> cases = {
      {"covered by a window of a higher slot",
       {"KEXEXEC", "cover.os", "X", "X", "X", "CHECKMBOX", "100", "20", "115", "120", "VAR1"}},
      // The drawing in the same block left the mouse state at 0, 0, 0.
      {"in a block after a drawing",
       {"+", "LINEBF", "0", "0", "1", "1", "1", "CHECKMBOX", "100", "20", "115", "120", "VAR1", "-"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> lines = {"VARIS", "VAR1", "-1"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    ASSERT_EQ(run(inWindow(lines), "OS.OS", "0 key SPACE\n" + pointerAt(207, 110, "left")).reason,
              EndReason::End)
        << c.what << ": " << errorText();
    EXPECT_EQ(slot(1).numbers[0], -1) << c.what;
    EXPECT_EQ(pixel(204, 107), BACKGROUND) << c.what;  // no knob drawn
  }
  // A target that names no number variable loses the value; the knob moves all the same.
  run(inWindow({"CHECKMBOX", "100", "20", "115", "120", "VAR5"}), "OS.OS",
      "0 key SPACE\n" + pointerAt(207, 110, "left"));
  EXPECT_EQ(slot(1).numbers, (std::array<float, 4>{}));
  EXPECT_EQ(slot(1).texts[0], "");
  EXPECT_EQ(pixel(204, 107), 15);
}

TEST_F(CursorFieldsTest, ClickedSliderWiderThanTallIsASmallError) {
  const std::string program =
      inWindow({"CHECKMBOX", "0", "0", "100", "50", "VAR1", "VARIS", "VAR2", "1"});
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n" + pointerAt(150, 80, "left") + "5 key x\n").reason,
            EndReason::End);
  const std::string message = " Small error 00:02: CHECKMBOX must show a vertical box! Hit any key... ";
  EXPECT_EQ(screenRow(1).substr(0, message.size()), message);
  EXPECT_EQ(slot(1).numbers[0], 0);  // nothing stored
  EXPECT_EQ(slot(1).numbers[1], 1);  // and the program went on after the operands
  EXPECT_EQ(pixel(150, 80), BACKGROUND);
  // Not clicked, the same slider passes without a word.
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n" + pointerAt(150, 80, "")).reason, EndReason::End);
  EXPECT_EQ(machine().pc.speaker.beeps(), 0u);
}

TEST_F(CursorFieldsTest, IfCrsFieldRunsItsBlockWhileTheFieldIsClicked) {
  // The field 0, 20, 20, 30 lies at screen (100, 70)-(120, 80), below the title strip.
  writeFile("cover.os", programOf({"WIN", "105", "72", "120", "78", "LOOP", "GOTO", "loop"}));
  struct Case {
    const char* what;
    std::string events;
    std::string_view start;  // a program started first, and three steps for it to place its window
    bool runs;
  };
  const Case cases[] = {
      {"left button on the field", pointerAt(110, 75, "left"), "", true},
      {"left and right buttons", pointerAt(110, 75, "left+right"), "", true},
      {"the field's bottom right corner", pointerAt(120, 80, "left"), "", true},
      {"the button up", pointerAt(110, 75, ""), "", false},
      {"below the field", pointerAt(110, 81, "left"), "", false},
      {"covered by a higher slot's window", pointerAt(110, 75, "left"), "cover.os", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> lines;
    if (!c.start.empty()) lines = {"KEXEXEC", c.start, "X", "X", "X"};
    for (const std::string_view line : {"IFCRSFIELD", "0", "20", "20", "30", "TORAM", "310", "1", "ENDIF"}) {
      lines.push_back(line);
    }
    ASSERT_EQ(run(inWindow(lines), "OS.OS", "0 key SPACE\n" + c.events).reason, EndReason::End)
        << c.what << ": " << errorText();
    EXPECT_EQ(cell(310), c.runs ? 1 : 0) << c.what;
    EXPECT_EQ(cell(7), c.runs ? 1 : 0) << c.what;  // the click marker
  }
}

TEST_F(CursorFieldsTest, CrsFieldJumpsForwardToItsLabelOnALeftClickAlone) {
  const std::vector<std::string_view> jump = {"NEXT", "CRSFIELD", "0", "20", "20", "30", "next", "TORAM", "311", "1", "next", "TORAM",
                                              "312", "1", "NEXT", "END"};
  ASSERT_EQ(run(inWindow(jump), "OS.OS", "0 key SPACE\n" + pointerAt(110, 75, "left")).reason,
            EndReason::End);
  EXPECT_EQ(cell(311), 0);  // the label above the command is not found
  EXPECT_EQ(cell(312), 0);  // nor the one written in lower case
  EXPECT_EQ(cell(7), 1);
  EXPECT_EQ(slot(1).lineCounter, 0);

  // With the right button down as well it is no click: the program goes on.
  ASSERT_EQ(run(inWindow(jump), "OS.OS", "0 key SPACE\n" + pointerAt(110, 75, "left+right")).reason,
            EndReason::End);
  EXPECT_EQ(cell(311), 1);
  EXPECT_EQ(cell(7), 0);

  // A label only above the command: the search runs off the end of the text.
  ASSERT_EQ(run(programOf({"NEXT", "CRSFIELD", "0", "0", "20", "10", "next", "END"}), "OS.OS",
                "0 key SPACE\n" + pointerAt(16, 8, "left"))
                .reason,
            EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "CRSFIELD");
}

TEST_F(CursorFieldsTest, GetCurserGivesWindowCoordinatesUnclamped) {
  ASSERT_EQ(run(inWindow({"GETCURSER"}), "OS.OS", "0 key SPACE\n" + pointerAt(90, 40, "")).reason,
            EndReason::End);
  EXPECT_EQ(slot(1).numbers[0], -10);
  EXPECT_EQ(slot(1).numbers[1], -10);
}

TEST_F(CursorFieldsTest, QuickInputTakesTheKeyOfItsOwnStep) {
  const std::string program = programOf({"VARIS", "VAR5", "x", "DELAY", "1", "QUICKINPUT", "END"});
  ASSERT_EQ(run(program).reason, EndReason::End);
  EXPECT_EQ(slot(1).texts[0], "");
  // A key pressed during the delay waits in the buffer for the next fetch.
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n0.5 key F1\n").reason, EndReason::End);
  EXPECT_EQ(slot(1).texts[0], std::string("\0;", 2));
}

TEST_F(CursorFieldsTest, InputEditsALineInTheWindow) {
  struct Case {
    const char* what;
    std::string keys;  // events from 1 s on
    std::string text;
  };
  const Case cases[] = {
      {"typing with a correction", "1 text ab\n1.1 key BACKSPACE\n1.2 key c\n1.3 key ENTER\n", "ac"},
      {"backspace first changes nothing", "1 key BACKSPACE\n1.1 key ENTER\n", ""},
      {"Enter at once", "1 key ENTER\n", ""},
      {"an extended key adds two characters but one position", "1 key F1\n1.1 key x\n1.2 key ENTER\n",
       std::string("\0;x", 3)},
      {"backspace after it cuts by characters", "1 key F1\n1.1 key x\n1.2 key BACKSPACE\n1.3 key ENTER\n",
       std::string("\0", 1)},
      {"ESC is just a key", "1 key a\n1.1 key ESC\n1.2 key ENTER\n", "a\x1b"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(inWindow({"INPUT", "10", "20", "7"}), "OS.OS", "0 key SPACE\n" + c.keys).reason,
              EndReason::End)
        << c.what;
    EXPECT_EQ(slot(1).texts[0], c.text) << c.what;
    EXPECT_TRUE(machine().pc.mouseDriver.visible()) << c.what;
  }
  // The screen of the first case: "a" at window (10, 20), "c" at (18, 20),
  // and the cell of "b" blanked in the erase colour in between.
  run(inWindow({"INPUT", "10", "20", "7"}), "OS.OS", "0 key SPACE\n" + cases[0].keys);
  EXPECT_EQ(pixel(111, 71), 0);
  EXPECT_EQ(pixel(119, 71), 0);
  EXPECT_EQ(pixel(126, 86), 7);
  EXPECT_EQ(pixel(118, 70), 7);
  EXPECT_EQ(pixel(127, 71), BACKGROUND);
  EXPECT_EQ(pixel(117, 70), BACKGROUND);

  // Waiting for a key that never comes ends the run.
  EXPECT_EQ(run(inWindow({"INPUT", "10", "20", "7"}), "OS.OS", "0 key SPACE\n1 key a\n").reason,
            EndReason::Idle);
}

}  // namespace
}  // namespace kemt::testing
