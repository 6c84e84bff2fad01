// The picture commands, run as programs: where BITMAP puts each byte, the
// transparent colour, files that end early, the text-stream variants, and
// SAVEBITMAP writing what BITMAP draws back; and the picture programs of
// examples/ that use them.
#include "tests/support/program_run.h"

#include <filesystem>
#include <map>
#include <utility>

#include "gfx/primitives.h"
#include "kernel/base/error_texts.h"

namespace kemt::testing {
namespace {

using Pixels = std::map<std::pair<int, int>, int>;

class BitmapTest : public ProgramRun {
 protected:
  SessionResult runLines(const std::vector<std::string>& lines) {
    std::string program;
    for (const std::string& line : lines) program += line + "\r\n";
    return run(program + "END\r\n");
  }
  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  // A pixel of the 640 x 480 direct mode, read from the frame buffer, which
  // keeps its contents when the fatal error screen shows the text screen.
  int framePixel(int x, int y) {
    VideoAdapter& display = machine().pc.video;
    const int offset = y * 640 + x;
    display.setVideoWindowPosition(std::uint16_t(offset / 65536 * 16));
    return display.readVideoMemory(std::uint16_t(offset % 65536));
  }
  void windowAt(int x, int y) {
    beforeRun = [x, y](Machine& machine) {
      machine.slots[1].winX1 = std::int16_t(x);
      machine.slots[1].winY1 = std::int16_t(y);
    };
  }
  static std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) text.push_back(char(value));
    return text;
  }
};

TEST_F(BitmapTest, BytesGoFromTheBottomRowUpInWindowCoordinates) {
  const std::string fourBytes = bytes({1, 2, 3, 4});
  const struct {
    const char* note;
    std::vector<std::string> lines;
    std::string file;
    Pixels expected;
  } cases[] = {
      {"bottom row first", {"BITMAP", "0", "1", "1", "2", "2", "pic.bmp"}, fourBytes,
       {{{1, 2}, 1}, {{2, 2}, 2}, {{1, 1}, 3}, {{2, 1}, 4}, {{0, 0}, 9}, {{3, 3}, 9}}},
      {"transparent colour", {"BITMAPTR", "0", "1", "1", "2", "2", "pic.bmp", "3"}, fourBytes,
       {{{1, 2}, 1}, {{2, 2}, 2}, {{1, 1}, 9}, {{2, 1}, 4}}},
      {"left and top", {"BITMAP", "0", "10", "20", "2", "2", "PIC.BMP"}, fourBytes,
       {{{10, 20}, 3}, {{11, 20}, 4}, {{10, 21}, 1}, {{11, 21}, 2}, {{9, 19}, 9}}},
      {"header skipped unread", {"BITMAP", "3", "1", "1", "2", "1", "pic.bmp"}, "BM\x1A" + bytes({5, 6, 7}),
       {{{1, 1}, 5}, {{2, 1}, 6}, {{3, 1}, 9}}},
      {"width 0 reads only the header", {"BITMAP", "2", "1", "1", "0", "3", "pic.bmp"}, "BM", {{{1, 1}, 9}}},
      {"height 0 reads only the header", {"BITMAP", "2", "1", "1", "3", "0", "pic.bmp"}, "BM", {{{1, 1}, 9}}},
      {"byte 26 is a colour", {"BITMAP", "0", "1", "1", "1", "1", "pic.bmp"}, bytes({26}), {{{1, 1}, 26}}},
      // x + 0.5 - 1 for x = 1, 2, 3 is 0.5, 1.5, 2.5: rounded to 0, 2 and 2, halves to even.
      {"fractions round halves to even", {"BITMAP", "0", "0.5", "1", "3", "1", "pic.bmp"}, bytes({1, 2, 3}),
       {{{0, 1}, 1}, {{1, 1}, 9}, {{2, 1}, 3}}},
      {"width and height are rounded", {"BITMAP", "0", "1", "1", "1.5", "0.6", "pic.bmp"}, bytes({7, 8}),
       {{{1, 1}, 7}, {{2, 1}, 8}}},
      {"bytes after the picture are not read", {"BITMAP", "0", "1", "1", "1", "1", "pic.bmp"}, bytes({4, 5, 6}),
       {{{1, 1}, 4}, {{2, 1}, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    writeFile("pic.bmp", c.file);
    std::vector<std::string> lines = {"INITSCREEN", "13", "LINEBF", "0", "0", "40", "40", "9"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    ASSERT_EQ(runLines(lines).reason, EndReason::End) << errorText();
    for (const auto& [at, colour] : c.expected) {
      EXPECT_EQ(pixel(at.first, at.second), colour) << at.first << "," << at.second;
    }
  }
}

TEST_F(BitmapTest, TheWindowOriginMovesThePicture) {
  windowAt(30, 40);
  writeFile("pic.bmp", bytes({1, 2, 3, 4}));
  ASSERT_EQ(runLines({"INITSCREEN", "13", "BITMAP", "0", "1", "1", "2", "2", "pic.bmp"}).reason, EndReason::End);
  EXPECT_EQ(pixel(31, 41), 3);
  EXPECT_EQ(pixel(32, 42), 2);
  EXPECT_EQ(pixel(1, 1), 0);
}

TEST_F(BitmapTest, ANameFromAVariableIsUsedAsStored) {
  writeFile("Pic.Bmp", bytes({12}));
  ASSERT_EQ(runLines({"INITSCREEN", "13", "VARIS", "VAR5", "Pic.Bmp", "BITMAP", "0", "0", "0", "1", "1", "var5"}).reason,
            EndReason::End);
  EXPECT_EQ(pixel(0, 0), 12);
  EXPECT_EQ(runLines({"INITSCREEN", "13", "VARIS", "VAR6", "none.bmp", "BITMAPTR", "0", "0", "0", "1", "1", "VAR6", "0"}).reason,
            EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::BITMAPTR) + "none.bmp");
}

// On the direct path the frame buffer keeps what was drawn before the fatal error.
TEST_F(BitmapTest, AFileThatEndsEarlyKeepsWhatWasDrawn) {
  for (const char* command : {"BITMAP", "BITMAPTR", "BITMAP'FAST", "BITMAPTR'FAST"}) {
    SCOPED_TRACE(command);
    const bool transparent = std::string_view(command).starts_with("BITMAPTR");
    writeFile("short.bmp", "HD" + bytes({1, 2, 3}));
    std::vector<std::string> lines = {"INITSCREEN", "15", "LINEBF", "0", "0", "9", "9", "9",
                                      command, "2", "1", "1", "2", "2", "short.bmp"};
    if (transparent) lines.push_back("200");
    EXPECT_EQ(runLines(lines).reason, EndReason::Fatal);
    EXPECT_EQ(errorText(),
              std::string(transparent ? error_text::BITMAPTR : error_text::BITMAP) + "SHORT.BMP");
    EXPECT_EQ(framePixel(1, 2), 1);
    EXPECT_EQ(framePixel(2, 2), 2);
    EXPECT_EQ(framePixel(1, 1), 3);
    EXPECT_EQ(framePixel(2, 1), 9);  // the last pixel, the right end of the top row
  }
  writeFile("header.bmp", "H");
  EXPECT_EQ(runLines({"INITSCREEN", "13", "BITMAP", "2", "1", "1", "0", "0", "header.bmp"}).reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::BITMAP) + "HEADER.BMP");
  EXPECT_EQ(runLines({"INITSCREEN", "13", "BITMAP", "0", "1", "1", "1", "1", "nofile.bmp"}).reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::BITMAP) + "NOFILE.BMP");
}

TEST_F(BitmapTest, TheTextStreamVariantsEndAtByte26) {
  writeFile("pic.bmp", bytes({5, 26, 7, 8}));
  EXPECT_EQ(runLines({"INITSCREEN", "15", "BITMAP'FAST", "0", "0", "0", "4", "1", "pic.bmp"}).reason,
            EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::BITMAP) + "PIC.BMP");
  EXPECT_EQ(framePixel(0, 0), 5);
  EXPECT_EQ(framePixel(1, 0), 0);
  writeFile("head.bmp", bytes({26, 5}));
  EXPECT_EQ(runLines({"INITSCREEN", "15", "BITMAPTR'FAST", "1", "0", "0", "1", "1", "head.bmp", "0"}).reason,
            EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::BITMAPTR) + "HEAD.BMP");

  // Otherwise the same picture as the byte variant.
  writeFile("pic.bmp", bytes({5, 6, 7, 8}));
  ASSERT_EQ(runLines({"INITSCREEN", "13", "BITMAPTR'FAST", "0", "0", "0", "2", "2", "pic.bmp", "6"}).reason,
            EndReason::End);
  EXPECT_EQ(pixel(0, 1), 5);
  EXPECT_EQ(pixel(1, 1), 0);
  EXPECT_EQ(pixel(0, 0), 7);
  EXPECT_EQ(pixel(1, 0), 8);

  // With the capture of unknown lines on, the apostrophe cuts the keyword: byte 26 is drawn.
  writeFile("pic.bmp", bytes({26}));
  ASSERT_EQ(runLines({"INITSCREEN", "13", "ENUNKCOM", "BITMAP'FAST", "0", "0", "0", "1", "1", "pic.bmp"}).reason,
            EndReason::End);
  EXPECT_EQ(pixel(0, 0), 26);
}

TEST_F(BitmapTest, ThePointerIsHiddenWhileThePictureIsDrawn) {
  writeFile("pic.bmp", bytes({1, 2, 3}));
  // A whole picture: hidden and shown again.
  ASSERT_EQ(runLines({"INITSCREEN", "15", "SHOWMOUSE", "+", "BITMAPTR", "0", "0", "0", "3", "1", "pic.bmp", "0"}).reason,
            EndReason::End);
  EXPECT_TRUE(machine().pc.mouseDriver.visible());
  // A file that ends in its header fails before the pointer is hidden; one that
  // ends among its pixels fails with the pointer hidden.
  EXPECT_EQ(runLines({"INITSCREEN", "15", "SHOWMOUSE", "+", "BITMAP", "9", "0", "0", "1", "1", "pic.bmp"}).reason,
            EndReason::Fatal);
  EXPECT_TRUE(machine().pc.mouseDriver.visible());
  EXPECT_EQ(runLines({"INITSCREEN", "15", "SHOWMOUSE", "+", "BITMAP", "0", "0", "0", "9", "1", "pic.bmp"}).reason,
            EndReason::Fatal);
  EXPECT_FALSE(machine().pc.mouseDriver.visible());
}

TEST_F(BitmapTest, PositionsAndSizesBeyondSixteenBitsAreFatal) {
  writeFile("pic.bmp", bytes({1, 2, 3, 4}));
  const struct {
    std::vector<std::string> operands;  // H, L, T, W, R
    std::string_view context;
  } cases[] = {
      {{"40000", "0", "0", "1", "1"}, error_text::IN_COMMAND},  // the header length, read first
      {{"0", "0", "0", "40000", "1"}, error_text::BITMAP},      // rounded once the file is open
      {{"0", "40000", "0", "1", "1"}, error_text::BITMAP},      // a pixel that cannot be placed
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"INITSCREEN", "13", "BITMAP"};
    lines.insert(lines.end(), c.operands.begin(), c.operands.end());
    lines.push_back("pic.bmp");
    EXPECT_EQ(runLines(lines).reason, EndReason::Fatal);
    EXPECT_TRUE(errorText().starts_with(c.context)) << errorText();
  }
  // A width is rounded only when a row is drawn.
  ASSERT_EQ(runLines({"INITSCREEN", "13", "BITMAP", "0", "0", "0", "40000", "0", "pic.bmp"}).reason, EndReason::End);
  // A transparent pixel is never placed, so its position does not matter.
  ASSERT_EQ(runLines({"INITSCREEN", "13", "BITMAPTR", "0", "40000", "0", "1", "1", "pic.bmp", "1"}).reason,
            EndReason::End);
}

TEST_F(BitmapTest, SaveBitmapWritesTheHeaderThenRowsFromTheBottom) {
  writeFile("template.bmp", "0123456789ABCDEF");
  ASSERT_EQ(runLines({"INITSCREEN", "13", "PSET", "0", "0", "10", "PSET", "1", "0", "11", "PSET", "2", "0", "12",
                      "PSET", "3", "0", "13", "PSET", "0", "1", "20", "PSET", "3", "1", "23",
                      "SAVEBITMAP", "template.bmp", "10", "0", "0", "3", "1", "out.bmp"})
                .reason,
            EndReason::End)
      << errorText();
  EXPECT_EQ(readFile("out.bmp"), "0123456789" + bytes({20, 0, 0, 23, 10, 11, 12, 13}));

  // An empty rectangle writes the header only; the output name may come from a variable.
  ASSERT_EQ(runLines({"INITSCREEN", "13", "VARIS", "VAR6", "Named.Bmp", "SAVEBITMAP", "template.bmp", "4", "0", "5",
                      "3", "4", "var6", "SAVEBITMAP", "template.bmp", "2", "5", "0", "4", "3", "other.bmp"})
                .reason,
            EndReason::End);
  EXPECT_EQ(readFile("Named.Bmp"), "0123");
  EXPECT_EQ(readFile("other.bmp"), "01");
}

TEST_F(BitmapTest, SaveBitmapFailuresUseTheCommandsText) {
  writeFile("template.bmp", "0123");
  writeFile("var5", "T");  // a template one byte long
  const std::string inCommand = std::string(error_text::IN_COMMAND) + "SAVEBITMAP";
  const struct {
    const char* note;
    std::vector<std::string> lines;
    std::string output;  // what the output file holds afterwards
  } cases[] = {
      {"template shorter than the header", {"SAVEBITMAP", "template.bmp", "6", "0", "0", "0", "0", "out.bmp"}, "0123"},
      {"a pixel off the screen", {"SAVEBITMAP", "template.bmp", "1", "318", "0", "320", "0", "out.bmp"},
       std::string("0") + char(0) + char(0)},
      {"no template", {"SAVEBITMAP", "none.bmp", "1", "0", "0", "0", "0", "out.bmp"}, ""},
      {"the template name is never a variable", {"VARIS", "VAR5", "template.bmp", "SAVEBITMAP", "var5", "2", "0", "0",
                                                 "0", "0", "out.bmp"}, "T"},
      {"an output that cannot be made", {"SAVEBITMAP", "template.bmp", "1", "0", "0", "0", "0", "nodir\\out.bmp"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::filesystem::remove(directory_ / "out.bmp");
    std::vector<std::string> lines = {"INITSCREEN", "13"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(runLines(lines).reason, EndReason::Fatal);
    EXPECT_EQ(readFile("out.bmp"), c.output);
    EXPECT_EQ(errorText(), inCommand);
    EXPECT_FALSE(machine().pc.files.isOpen(1));
    EXPECT_FALSE(machine().pc.files.isOpen(2));
  }
}

TEST_F(BitmapTest, ASavedRectangleDrawsBackTheSamePixels) {
  writeFile("template.bmp", std::string(1078, 'h'));
  for (const char* mode : {"13", "15"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> lines = {"INITSCREEN", mode};
    // A pattern of lines and boxes in the rectangle (5, 7)-(36, 22).
    for (int i = 0; i < 8; ++i) {
      for (const std::string& line : {std::string("LINE"), std::to_string(5 + i * 4), std::string("7"),
                                      std::to_string(36 - i), std::string("22"), std::to_string(16 + i * 29)}) {
        lines.push_back(line);
      }
    }
    for (const char* line : {"LINEBF", "10", "10", "14", "12", "200", "PSET", "36", "22", "255",
                                    "SAVEBITMAP", "template.bmp", "1078", "5", "7", "36", "22", "saved.bmp",
                                    "LINEBF", "0", "0", "60", "60", "0", "BITMAP", "1078", "5", "7", "32", "16",
                                    "saved.bmp", "SAVEBITMAP", "template.bmp", "1078", "5", "7", "36", "22",
                                    "again.bmp"}) {
      lines.push_back(line);
    }
    ASSERT_EQ(runLines(lines).reason, EndReason::End) << errorText();
    const std::string saved = readFile("saved.bmp");
    ASSERT_EQ(saved.size(), 1078u + 32 * 16);
    EXPECT_EQ(readFile("again.bmp"), saved);
    EXPECT_EQ(saved.substr(1078, 32).back(), char(255));  // the bottom row comes first
    EXPECT_EQ(pixel(4, 7), 0);
    EXPECT_EQ(pixel(37, 22), 0);
  }
}

// --- The picture programs of examples/ ----------------------------------------
// Run headless on copies of the shipped pictures: the viewer lists the
// pictures and shows the one clicked or handed over in text cell 41; the
// snapshot program saves part of its window and draws it back.

namespace fs = std::filesystem;

constexpr int PICTURE_WIDTH = 160;
constexpr int PICTURE_HEIGHT = 120;
constexpr std::size_t HEADER_BYTES = 1078;
constexpr int HANDED_OVER_CELL = 41;

class PictureExamples : public ProgramRun {
 protected:
  PictureExamples() {
    const fs::path examples = fs::path(KEMT_SOURCE_DIR) / "examples";
    for (const char* name : {"VIEWER.OS", "SNAPSHOT.OS", "FRACTAL.BMP", "SUNSET.BMP", "TILES.BMP", "WHEEL.BMP",
                             "fontstd.fnt"}) {
      fs::copy_file(examples / name, directory_ / name, fs::copy_options::overwrite_existing);
    }
  }
  int pixel(int x, int y) {
    getPixel(machine(), x, y);
    return machine().drawing.pixelColour;
  }
  // The palette index of a picture file's pixel, counted from its top-left corner.
  int picturePixel(const std::string& file, int x, int y) {
    const std::string bytes = readFile(file);
    return static_cast<unsigned char>(bytes[HEADER_BYTES + std::size_t(PICTURE_HEIGHT - 1 - y) * PICTURE_WIDTH + std::size_t(x)]);
  }
  // Whether the 160 x 120 picture at screen (left, top) shows the file's pixels at a few points.
  void expectPictureAt(int left, int top, const std::string& file) {
    for (const auto& [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}, {45, 17}, {100, 80}}) {
      EXPECT_EQ(pixel(left + x, top + y), picturePixel(file, x, y)) << file << " " << x << "," << y;
    }
  }
};

// The viewer's window has its origin at (200, 40) and its picture at window (184, 44).
TEST_F(PictureExamples, TheViewerShowsThePictureHandedOverAndClearsTheCell) {
  // Any letter case names the file; a name that is no file, or no picture, shows nothing.
  // The viewer runs in slot 2 as on the desktop.
  for (const auto& [handedOver, shown] :
       {std::pair{"sunset.bmp", "SUNSET.BMP"}, {"MISSING.BMP", ""}, {"fontstd.fnt", ""}}) {
    const std::string desktop = programOf({"INITSCREEN", "15", "TOSTRRAM", "41", handedOver, "KEXEXEC",
                                           "VIEWER.OS", "LOOP", "GOTO", "loop", "REPAIR", "GOTO", "loop"});
    const SessionResult result = run(desktop, "OS.OS", "0 key SPACE\n", 6);
    EXPECT_EQ(result.reason, EndReason::Until) << errorText();
    EXPECT_EQ(machine().dataCells.strRamCells[HANDED_OVER_CELL], "");
    EXPECT_EQ(machine().slots[2].texts[1], shown);  // VAR6, the picture shown
    if (std::string(shown).empty()) {
      EXPECT_EQ(pixel(384 + 80, 84 + 60), 8);  // the empty frame
    } else {
      expectPictureAt(384, 84, shown);
    }
    EXPECT_EQ(pixel(383, 83), 8);  // the frame round the picture
  }
}

TEST_F(PictureExamples, AClickOnANameShowsItsPicture) {
  // Names in order: 1 FRACTAL, 2 SUNSET, 3 TILES, 4 WHEEL; the third row spans window y 80 to 96,
  // and a click on the empty seventh row changes nothing.
  const SessionResult result = run(
      "", "VIEWER.OS",
      "0 key SPACE\n5 mouse 250 128 left\n5.2 mouse 250 128\n6 mouse 250 200 left\n6.2 mouse 250 200\n", 8);
  EXPECT_EQ(result.reason, EndReason::Until) << errorText();
  expectPictureAt(384, 84, "TILES.BMP");
}

// The snapshot program's window has its origin at (20, 220); it saves window
// (12, 36) to (171, 155) and draws the copy at window (188, 36).
TEST_F(PictureExamples, TheSnapshotIsSavedAndDrawnBack) {
  const SessionResult result = run("", "SNAPSHOT.OS", "0 key SPACE\n", 8);
  EXPECT_EQ(result.reason, EndReason::Until) << errorText();
  const std::string saved = readFile("SNAPSHOT.BMP");
  ASSERT_EQ(saved.size(), HEADER_BYTES + PICTURE_WIDTH * PICTURE_HEIGHT);
  EXPECT_EQ(saved.substr(0, HEADER_BYTES), readFile("WHEEL.BMP").substr(0, HEADER_BYTES));
  int differentFromBackground = 0;
  for (int y = 0; y < PICTURE_HEIGHT; y += 7) {
    for (int x = 0; x < PICTURE_WIDTH; x += 3) {
      const int drawn = pixel(32 + x, 256 + y);
      EXPECT_EQ(pixel(208 + x, 256 + y), drawn) << x << "," << y;
      EXPECT_EQ(picturePixel("SNAPSHOT.BMP", x, y), drawn) << x << "," << y;
      if (drawn != 16) ++differentFromBackground;
    }
  }
  EXPECT_GT(differentFromBackground, 100);  // there was something to save
}

// Dragged so far left that the drawing lies off the screen, the window
// refuses to save and keeps the file it saved before.
TEST_F(PictureExamples, TheSnapshotRefusesToSaveOffTheScreen) {
  // Grabbed at window x 200 and let go at screen x 5, the window's origin is (-195, 220);
  // then Draw (window 12 to 91, 174 to 195, still on the screen at its right end) and a click on the copy.
  const SessionResult result = run("", "SNAPSHOT.OS",
                                   "0 key SPACE\n5 mouse 220 225 left\n5.2 mouse 5 225 left\n5.4 mouse 5 225\n"
                                   "6 mouse 100 300 left\n6.2 mouse 100 300\n",
                                   8);
  EXPECT_EQ(result.reason, EndReason::Until) << errorText();
  EXPECT_EQ(machine().slots[1].winX1, -195);
  const std::string saved = readFile("SNAPSHOT.BMP");
  EXPECT_EQ(saved.size(), HEADER_BYTES + PICTURE_WIDTH * PICTURE_HEIGHT);
  EXPECT_EQ(machine().slots[1].texts[1], "LOAD");  // VAR6: the save was refused, the copy is shown again
}

// Started by a first program as a desktop starts them, side by side in one
// screen: the viewer lists the snapshot as well once it is saved.
TEST_F(PictureExamples, BothRunSideBySide) {
  // The desktop changes text cell 40 at every repair, so that the windows paint back to front.
  const std::string desktop =
      programOf({"INITSCREEN", "15", "KEXEXEC", "VIEWER.OS", "KEXEXEC", "SNAPSHOT.OS", "LOOP", "GOTO", "loop",
                 "REPAIR", "FROMSTRRAM", "40", "VAR5", "IF=THEN", "VAR5", "A", "TOSTRRAM", "40", "B", "GOTO", "loop",
                 "ENDIF", "TOSTRRAM", "40", "A", "GOTO", "loop"});
  // Names in order: FRACTAL, SNAPSHOT, SUNSET, TILES, WHEEL; the second row spans window y 62 to 78.
  const SessionResult result = run(desktop, "OS.OS", "0 key SPACE\n5 mouse 250 110 left\n5.2 mouse 250 110\n", 8);
  EXPECT_EQ(result.reason, EndReason::Until) << errorText();
  expectPictureAt(384, 84, "SNAPSHOT.BMP");
  expectPictureAt(208, 256, "SNAPSHOT.BMP");
}

}  // namespace
}  // namespace kemt::testing
