// The display adapter: standard modes, palettes, the graphics library's
// drawing and text, the video BIOS with its VESA functions and the video
// window, the picture handed to the front ends, and the text screen's cursor,
// wrapping and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/video_adapter.h"
#include "platform/video/charsets.h"
#include "platform/bios/video_bios.h"
#include "platform/bios/service_numbers.h"

namespace kemt {
namespace {

using pc::PaletteColour;
using Point = std::pair<int, int>;

// Rows come back from rowText at the full width of the screen, so the expected text has to carry
// its trailing spaces too: 80 in the standard text mode, 40 in mode 13.
std::string blanks(int count) { return std::string(std::size_t(count), ' '); }

// How many pixels of the shown picture have the colour.
int pixelsOf(const VideoAdapter& display, int colour) {
  // The shown picture has one byte per pixel whatever the mode, and the count compares bytes. The
  // colour is narrowed to its low eight bits, so pass the colour as it is shown, after the mode's
  // masking: 44 and not 300.
  const ShownFrame frame = display.shownFrame();
  return int(std::count(frame.pixels.begin(), frame.pixels.end(), std::uint8_t(colour)));
}

// Runs one INT 10h call with fresh registers and a fresh memory that ends with the call. What one
// call leaves for the next, such as the window position, can only live in the display. A test that
// looks at what the BIOS writes to memory must make the call itself with its own Memory.
RegisterBlock callVideoBios(VideoAdapter& display, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t dx = 0) {
  RegisterBlock registers;
  registers.ax = ax;
  registers.bx = bx;
  registers.dx = dx;
  Memory memory;
  VideoBios(display).interrupt10(registers, memory);
  return registers;
}

// Expects the cell's pixels to show the glyph: its set bits in the
// foreground, the others in the background.
void expectGlyphAt(const ShownFrame& frame, int left, int top, const std::uint8_t* glyph, int height,
                   int foreground, int background) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The highest bit of a glyph byte is the leftmost pixel: column 0 tests 0x80 and column 7
      // tests 0x01.
      const int expected = (glyph[row] & (0x80 >> column)) ? foreground : background;
      // The assertion leaves only this helper at the first wrong pixel; the calling test goes on
      // with its next statement.
      ASSERT_EQ(frame.pixels[std::size_t(top + row) * std::size_t(frame.widthPixels) + std::size_t(left + column)],
                expected)
          << "glyph row " << row << ", column " << column;
    }
  }
}

// --- Modes ------------------------------------------------------------------

TEST(DisplayModes, EachStandardModeHasItsGeometryColoursTextGridAndBiosNumber) {
  const struct {
    int mode;
    int width;
    int height;
    int colours;
    int rows;
    int columns;
    int cellHeight;
    int foreground;
    std::uint8_t biosMode;
  } cases[] = {
      {0, 640, 400, 16, 25, 80, 16, 7, 0x03},    {1, 320, 200, 4, 25, 40, 8, 3, 0x04},
      {2, 640, 200, 2, 25, 80, 8, 1, 0x06},      {3, 720, 348, 2, 24, 90, 14, 1, 0x07},
      {4, 640, 400, 2, 25, 80, 16, 1, 0x40},     {7, 320, 200, 16, 25, 40, 8, 15, 0x0D},
      {8, 640, 200, 16, 25, 80, 8, 15, 0x0E},    {9, 640, 350, 16, 25, 80, 14, 15, 0x10},
      {10, 640, 350, 4, 25, 80, 14, 3, 0x0F},    {11, 640, 480, 2, 30, 80, 16, 1, 0x11},
      {12, 640, 480, 16, 30, 80, 16, 15, 0x12},  {13, 320, 200, 256, 25, 40, 8, 15, 0x13},
  };
  // One display goes through all the cases, so each row also checks the switch from the mode
  // before it.
  VideoAdapter display;
  for (const auto& expected : cases) {
    SCOPED_TRACE("mode " + std::to_string(expected.mode));
    // None of the modes in the table starts with foreground 2, so the foreground check below fails
    // if a mode set leaves the earlier colour in place.
    display.setForeground(2);
    ASSERT_TRUE(display.setMode(expected.mode));
    EXPECT_EQ(display.mode(), expected.mode);
    EXPECT_EQ(display.shownVesaMode(), 0);
    EXPECT_EQ(display.textModeShown(), expected.mode == 0);
    EXPECT_EQ(display.widthPixels(), expected.width);
    EXPECT_EQ(display.heightPixels(), expected.height);
    EXPECT_EQ(display.colourCount(), expected.colours);
    // The grid counts whole cells only. Mode 3 has 348 lines and cells of 14, which gives 24 rows
    // and leaves 12 lines over; its 720 pixels at 8 per cell give 90 columns.
    EXPECT_EQ(display.textRows(), expected.rows);
    EXPECT_EQ(display.textColumns(), expected.columns);
    EXPECT_EQ(display.cellHeightPixels(), expected.cellHeight);
    EXPECT_EQ(display.foreground(), expected.foreground);
    EXPECT_EQ(display.biosMode(), expected.biosMode);
    const ShownFrame frame = display.shownFrame();
    EXPECT_EQ(frame.widthPixels, expected.width);
    EXPECT_EQ(frame.heightPixels, expected.height);
    // One byte per pixel even with few colours: mode 2 has two colours and still hands over 640 ×
    // 200 = 128000 bytes. Text mode is handed over as pixels as well, 80 × 8 by 25 × 16.
    EXPECT_EQ(frame.pixels.size(), std::size_t(expected.width) * std::size_t(expected.height));
  }
}

TEST(DisplayModes, ModesThatDoNotExistAreRefusedAndChangeNothing) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(12));
  display.plot(1, 1, 4);
  display.setForeground(9);
  // Taken after the set-up, so that only a refused mode could still raise it.
  const std::uint64_t generation = display.generation();
  // 5 and 6 are gaps between the valid numbers and 14 is the first one past them. 18 and 19 are
  // 0x12 and 0x13, the BIOS numbers of modes 12 and 13, which setMode does not take. 256 would
  // pass for mode 0 if it were cut to a byte.
  for (const int mode : {5, 6, -1, -32768, 14, 18, 19, 256}) {
    EXPECT_FALSE(display.setMode(mode)) << mode;
  }
  EXPECT_EQ(display.mode(), 12);
  EXPECT_EQ(display.readPixel(1, 1), 4);
  EXPECT_EQ(display.foreground(), 9);
  EXPECT_EQ(display.generation(), generation);
}

TEST(DisplayModes, EachAdapterShowsOnlyItsOwnModes) {
  struct Case {
    VideoAdapterType adapter;
    std::vector<int> modes;  // the standard modes 0 to 13 it can show
    bool vesa;
  };
  const Case CASES[] = {
      {VideoAdapterType::Vga, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}, true},
      {VideoAdapterType::Ega, {0, 1, 2, 3, 4, 7, 8, 9, 10}, false},
      {VideoAdapterType::Cga, {0, 1, 2}, false},
      {VideoAdapterType::Hercules, {0, 3}, false},
  };
  for (const Case& expected : CASES) {
    VideoAdapter display(expected.adapter);
    EXPECT_EQ(display.type(), expected.adapter);
    // The loop runs one past each end of the standard modes, so it also tries -1 and 14, which are
    // in no adapter's list.
    for (int mode = -1; mode <= 14; ++mode) {
      const bool has = std::ranges::find(expected.modes, mode) != expected.modes.end();
      // Every attempt starts from the same text screen with an "x" on it. Mode 0 stands in all
      // four lists, so this set has to succeed on each adapter, and it also undoes whatever mode
      // the previous round switched to.
      ASSERT_TRUE(display.setMode(0));
      display.write("x");
      EXPECT_EQ(display.setMode(mode), has) << int(expected.adapter) << " mode " << mode;
      // A refused mode leaves the text screen as it was.
      if (!has) {
        EXPECT_EQ(display.rowText(1).substr(0, 1), "x");
      }
    }
    // The failing adapters must answer with the VESA failure status and go on showing a standard
    // mode, for which shownVesaMode gives 0.
    EXPECT_EQ(callVideoBios(display, 0x4F02, 0x101).ax,
              expected.vesa ? video_status::VESA_DONE : video_status::VESA_FAILED);
    EXPECT_EQ(display.shownVesaMode(), expected.vesa ? 0x101 : 0);
  }
}

TEST(DisplayVideoBios, OnlyTheVgaBiosHasTheFunctionalityTable) {
  for (const VideoAdapterType adapter : {VideoAdapterType::Ega, VideoAdapterType::Cga, VideoAdapterType::Hercules}) {
    VideoAdapter display(adapter);
    Memory memory;
    RegisterBlock registers;
    registers.ax = 0x1B00;
    VideoBios(display).interrupt10(registers, memory);
    // Where the function exists, AL comes back as 1Bh; an unchanged AX is how a caller sees that
    // it does not.
    EXPECT_EQ(registers.ax, 0x1B00);
    // Byte 31h of the table is 3 on a VGA, so a table written at the start of memory would show
    // here.
    EXPECT_EQ(memory.read(0x31), 0);
  }
}

TEST(DisplayModes, AModeSetClearsThePictureTheTextAndThePalette) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(13));
  display.fillBox(0, 0, 319, 199, 9);
  display.write("HELLO");
  // The value 63 is red 63 with green and blue 0, clearly unlike the default of entry 9 checked
  // below, {21, 21, 63}. Without that difference the check could not tell a reloaded palette from
  // a kept one.
  ASSERT_TRUE(display.setPaletteEntry(9, 63));
  // Setting the mode that is already shown is a full mode set as well, not a call without effect.
  ASSERT_TRUE(display.setMode(13));
  EXPECT_EQ(pixelsOf(display, 0), 320 * 200);
  EXPECT_EQ(display.rowText(1), blanks(40));
  EXPECT_EQ(display.cursorRow(), 1);
  EXPECT_EQ(display.cursorColumn(), 1);
  EXPECT_EQ(display.palette()[9], (PaletteColour{21, 21, 63}));
}

TEST(DisplayModes, SelectingTheTextScreenKeepsItOnlyWhenItIsAlreadyShown) {
  VideoAdapter display;
  display.write("kept");
  // A foreground other than the default tells the two paths apart: selecting the text screen while
  // it is shown keeps 12, and coming from another mode brings the default back.
  display.setForeground(12);
  display.selectTextMode();
  EXPECT_EQ(display.rowText(1).substr(0, 4), "kept");
  EXPECT_EQ(display.cursorColumn(), 5);
  EXPECT_EQ(display.foreground(), 12);

  // Mode 0 set explicitly always clears.
  ASSERT_TRUE(display.setMode(0));
  EXPECT_EQ(display.rowText(1), blanks(80));

  ASSERT_TRUE(display.setMode(12));
  display.write("gone");
  display.selectTextMode();
  EXPECT_EQ(display.mode(), 0);
  EXPECT_EQ(display.textRows(), 25);
  EXPECT_EQ(display.rowText(1), blanks(80));
  EXPECT_EQ(display.foreground(), VideoAdapter::DEFAULT_FOREGROUND);

  // The standard mode underneath is still 0 here, as a VESA mode does not change it. Selecting the
  // text screen must therefore go by what is shown; a test of the mode number alone would take the
  // text screen for shown already and leave the frame buffer up.
  ASSERT_TRUE(display.setVesaMode(0x101, FrameBufferOnModeSet::Clear));
  display.selectTextMode();
  EXPECT_TRUE(display.textModeShown());
}

// --- Palettes ---------------------------------------------------------------

TEST(DisplayPalettes, EachModeLoadsThePcDefaultTable) {
  const struct {
    int mode;
    int index;
    PaletteColour colour;
  } cases[] = {
      {13, 0, {0, 0, 0}},     {13, 1, {0, 0, 42}},    {13, 6, {42, 21, 0}},    {13, 15, {63, 63, 63}},
      {13, 16, {0, 0, 0}},    {13, 23, {24, 24, 24}}, {13, 31, {63, 63, 63}},  {13, 32, {0, 0, 63}},
      {13, 36, {63, 0, 63}},  {13, 40, {63, 0, 0}},   {13, 44, {63, 63, 0}},   {13, 48, {0, 63, 0}},
      {13, 52, {0, 63, 63}},  {13, 55, {0, 16, 63}},  {13, 56, {31, 31, 63}},  {13, 80, {45, 45, 63}},
      {13, 104, {0, 0, 28}},  {13, 152, {20, 20, 28}}, {13, 176, {0, 0, 16}},  {13, 247, {11, 12, 16}},
      {13, 248, {0, 0, 0}},   {13, 255, {0, 0, 0}},
      {9, 6, {42, 21, 0}},    {9, 7, {42, 42, 42}},   {9, 8, {21, 21, 21}},    {9, 15, {63, 63, 63}},
      {12, 6, {42, 21, 0}},   {12, 14, {63, 63, 21}}, {0, 6, {42, 21, 0}},
      {1, 0, {0, 0, 0}},      {1, 1, {21, 63, 63}},   {1, 2, {63, 21, 63}},    {1, 3, {63, 63, 63}},
      {2, 1, {63, 63, 63}},   {11, 0, {0, 0, 0}},     {11, 1, {63, 63, 63}},   {10, 3, {63, 63, 63}},
  };
  VideoAdapter display;
  for (const auto& expected : cases) {
    // Setting the mode again for every row loads its table anew, so the rows can stand in any
    // order.
    ASSERT_TRUE(display.setMode(expected.mode));
    const PaletteColour colour = display.palette()[std::size_t(expected.index)];
    EXPECT_EQ(colour, expected.colour) << "mode " << expected.mode << ", entry " << expected.index << ": "
                                       << int(colour.red) << "," << int(colour.green) << "," << int(colour.blue);
  }
}

TEST(DisplayPalettes, TheEgaRegistersGiveTheSameSixteenColoursAsTheVga) {
  const Palette& ega = pc::defaultPalette(pc::DefaultPalette::Ega16);
  const Palette& vga = pc::defaultPalette(pc::DefaultPalette::Vga16);
  EXPECT_TRUE(std::equal(ega.begin(), ega.end(), vga.begin()));
  // The register value holds two bits per colour: bits 0 to 2 add 42 to blue, green and red, bits
  // 3 to 5 add 21 in the same order. 0x14 has bit 2 (red 42) and bit 4 (green 21), which gives
  // brown. 0x09 has bits 0 and 3, so blue is 42 + 21 = 63.
  EXPECT_EQ(pc::egaColour(0x14), (PaletteColour{42, 21, 0}));
  EXPECT_EQ(pc::egaColour(0x3F), (PaletteColour{63, 63, 63}));
  EXPECT_EQ(pc::egaColour(0x09), (PaletteColour{0, 0, 63}));  // blue at two thirds and at one third
}

TEST(DisplayPalettes, EntriesCanBeSetOnlyWhereTheModeTakesThemAndWithSixBitLevels) {
  const struct {
    const char* name;
    int mode;  // or a VESA mode
    int index;
    // Red is in the lowest byte, green in the next and blue in the third, each from 0 to 63. 63 *
    // 65536 is full blue, and 0x010203 is red 3, green 2, blue 1. A single level of 64 or any bit
    // above the third byte refuses the whole value.
    std::int32_t value;
    bool accepted;
  } cases[] = {
      {"mode 12, full blue", 12, 1, 63 * 65536, true},
      {"mode 12, last entry", 12, 15, 0x3F3F3F, true},
      {"mode 12 has 16 entries", 12, 16, 0, false},
      {"mode 13, last entry", 13, 255, 0x010203, true},
      {"VESA 107h", 0x107, 200, 0x2A0000, true},
      {"negative entry", 13, -1, 0, false},
      {"red of 64", 13, 1, 64, false},
      {"green of 64", 13, 1, 64 << 8, false},
      {"blue of 64", 13, 1, 64 << 16, false},
      {"bits above blue", 13, 1, 1 << 24, false},
      {"negative value", 13, 1, -1, false},
      {"text mode", 0, 1, 0, false},
      {"CGA", 1, 1, 0, false},
      {"CGA 640", 2, 1, 0, false},
      {"Hercules", 3, 1, 0, false},
      {"EGA 320", 7, 1, 0, false},
      {"EGA 640 × 350", 9, 1, 0, false},
      {"EGA monochrome", 10, 1, 0, false},
      {"VGA 2 colours", 11, 1, 0, false},
  };
  VideoAdapter display;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The VESA modes start at 100h and the standard ones end at 13, so the number alone tells
    // which setter applies.
    if (test.mode >= 0x100) {
      ASSERT_TRUE(display.setVesaMode(test.mode, FrameBufferOnModeSet::Clear));
    } else {
      ASSERT_TRUE(display.setMode(test.mode));
    }
    // A copy and not a reference: a reference could follow a change of the palette, and the
    // comparison below would then hold for any outcome.
    const Palette before = display.palette();
    const std::uint64_t generation = display.generation();
    EXPECT_EQ(display.setPaletteEntry(test.index, test.value), test.accepted);
    if (test.accepted) {
      const PaletteColour colour = display.palette()[std::size_t(test.index)];
      EXPECT_EQ(colour.red, test.value & 0xFF);
      EXPECT_EQ(colour.green, (test.value >> 8) & 0xFF);
      EXPECT_EQ(colour.blue, (test.value >> 16) & 0xFF);
      EXPECT_GT(display.generation(), generation);
    } else {
      EXPECT_EQ(display.palette(), before);
      EXPECT_EQ(display.generation(), generation);
    }
  }
}

// --- Drawing ----------------------------------------------------------------

TEST(DisplayDrawing, PixelsOffTheScreenAreIgnoredAndReadAsMinusOne) {
  VideoAdapter display;
  EXPECT_EQ(display.readPixel(0, 0), -1);  // text mode has no pixels
  EXPECT_FALSE(display.plot(0, 0, 1));
  ASSERT_TRUE(display.setMode(12));
  for (const auto& [x, y] : std::initializer_list<Point>{{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-32768, 32767}}) {
    // The result tells whether the mode has pixels, not whether one was painted. A point off the
    // screen in a pixel mode still gives true, while text mode gives false for any point.
    EXPECT_TRUE(display.plot(x, y, 15));
    EXPECT_EQ(display.readPixel(x, y), -1) << x << "," << y;
  }
  // Counting the whole picture also finds a pixel that landed elsewhere. Without a check of the
  // column, (640, 0) would be offset 640, which is the pixel (0, 1).
  EXPECT_EQ(pixelsOf(display, 15), 0);
  EXPECT_TRUE(display.plot(639, 479, 14));
  EXPECT_EQ(display.readPixel(639, 479), 14);
  EXPECT_EQ(display.readPixel(0, 0), 0);
}

TEST(DisplayDrawing, ColoursAreMaskedToTheModesBits) {
  const struct {
    int mode;
    // The mask is the number of colours less one: 17 & 15 = 1 in mode 12, 6 & 3 = 2 in mode 1, 300
    // & 255 = 44 in mode 13. A negative colour goes the same way, so -1 becomes the highest colour
    // of the mode.
    int colour;
    int shown;
  } cases[] = {
      {12, 17, 1}, {12, -1, 15}, {12, 255, 15}, {1, 6, 2}, {11, 3, 1}, {10, 7, 3}, {13, 300, 44}, {13, -1, 255},
  };
  VideoAdapter display;
  for (const auto& test : cases) {
    ASSERT_TRUE(display.setMode(test.mode));
    display.plot(2, 3, test.colour);
    EXPECT_EQ(display.readPixel(2, 3), test.shown) << "mode " << test.mode << ", colour " << test.colour;
    display.setForeground(test.colour);
    EXPECT_EQ(display.foreground(), test.shown);
  }
}

TEST(DisplayDrawing, LinesIncludeBothEndsAndAreTheSameInEitherDirection) {
  const struct {
    int x1, y1, x2, y2;
    // A line has one pixel per step along its longer axis, both ends included: (3,20) to (7,0)
    // spans 20 rows and so has 21 pixels. Clipping removes pixels without moving the rest: of the
    // ten from (-5,-5) to (4,4), those from (0,0) on remain, five in all.
    int pixels;  // inside the screen
  } cases[] = {
      {5, 5, 5, 5, 1},        {0, 0, 10, 3, 11},    {10, 3, 0, 0, 11},   {3, 20, 7, 0, 21},
      {0, 0, 9, 9, 10},       {9, 0, 0, 9, 10},     {100, 7, 20, 7, 81}, {50, 199, 50, 0, 200},
      {-1000, 5, 1000, 5, 320}, {-5, -5, 4, 4, 5},  {400, 0, 500, 100, 0},
  };
  VideoAdapter display;
  for (const auto& line : cases) {
    SCOPED_TRACE(std::to_string(line.x1) + "," + std::to_string(line.y1) + " to " + std::to_string(line.x2) + "," +
                 std::to_string(line.y2));
    ASSERT_TRUE(display.setMode(13));
    EXPECT_TRUE(display.drawLine(line.x1, line.y1, line.x2, line.y2, 4));
    EXPECT_EQ(pixelsOf(display, 4), line.pixels);
    for (const auto& [x, y] : std::initializer_list<Point>{{line.x1, line.y1}, {line.x2, line.y2}}) {
      if (x >= 0 && x < 320 && y >= 0 && y < 200) {
        EXPECT_EQ(display.readPixel(x, y), 4);
      }
    }
    // The pixels are copied out because the mode set and the second line below replace the
    // picture.
    const std::vector<std::uint8_t> forwards(display.shownFrame().pixels.begin(), display.shownFrame().pixels.end());
    ASSERT_TRUE(display.setMode(13));
    display.drawLine(line.x2, line.y2, line.x1, line.y1, 4);
    const ShownFrame backwards = display.shownFrame();
    EXPECT_TRUE(std::equal(forwards.begin(), forwards.end(), backwards.pixels.begin()));
  }
}

TEST(DisplayDrawing, ALineTakesTheNearestPixelAtEveryStep) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(13));
  display.drawLine(0, 0, 4, 2, 1);
  // y = x / 2: 0, 0.5, 1, 1.5, 2 with halves going down.
  const int rowOfColumn[] = {0, 1, 1, 2, 2};
  for (int x = 0; x <= 4; ++x) {
    // Every pixel of the 5 × 3 area is compared, so a column with a second pixel fails as well as
    // one with a misplaced pixel.
    for (int y = 0; y <= 2; ++y) EXPECT_EQ(display.readPixel(x, y), y == rowOfColumn[x] ? 1 : 0) << x << "," << y;
  }
}

TEST(DisplayDrawing, BoxesTakeCornersInAnyOrderIncludeTheirEdgesAndAreClipped) {
  const struct {
    int x1, y1, x2, y2;
    int left, top, right, bottom;  // of what is drawn
  } cases[] = {
      {10, 20, 30, 25, 10, 20, 30, 25},     {30, 25, 10, 20, 10, 20, 30, 25},  {30, 20, 10, 25, 10, 20, 30, 25},
      {10, 25, 30, 20, 10, 20, 30, 25},     {7, 7, 7, 7, 7, 7, 7, 7},          {630, 470, 700, 500, 630, 470, 639, 479},
      {-50, -50, 5, 3, 0, 0, 5, 3},         {-32768, -32768, 32767, 32767, 0, 0, 639, 479},
  };
  VideoAdapter display;
  for (const auto& box : cases) {
    SCOPED_TRACE(std::to_string(box.x1) + "," + std::to_string(box.y1) + " to " + std::to_string(box.x2) + "," +
                 std::to_string(box.y2));
    ASSERT_TRUE(display.setMode(12));
    EXPECT_TRUE(display.fillBox(box.x1, box.y1, box.x2, box.y2, 3));
    // Both edges belong to the box, hence the + 1: (10,20) to (30,25) covers 21 × 6 = 126 pixels.
    // The box from (630,470) to (700,500) is cut to 10 × 10 = 100. The count and the two corners
    // together pin down the rectangle.
    EXPECT_EQ(pixelsOf(display, 3), (box.right - box.left + 1) * (box.bottom - box.top + 1));
    EXPECT_EQ(display.readPixel(box.left, box.top), 3);
    EXPECT_EQ(display.readPixel(box.right, box.bottom), 3);
  }
  ASSERT_TRUE(display.setMode(12));
  // A box wholly outside must be dropped, not have its corners moved to the nearest edge. Moving
  // 700 and 800 both to 639 would paint a piece of the last column, and the box above the screen
  // would paint a piece of row 0.
  display.fillBox(700, 10, 800, 20, 3);
  display.fillBox(10, -20, 20, -1, 3);
  EXPECT_EQ(pixelsOf(display, 3), 0);
}

TEST(DisplayDrawing, FloodFillStopsAtItsOwnColourOnly) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(12));
  // A ring of colour 4 around (100..200, 100..200), with a pixel of another
  // colour inside it and one outside.
  display.fillBox(100, 100, 200, 200, 4);
  // The inner box starts and ends one pixel inside the outer one, which leaves a ring one pixel
  // thick.
  display.fillBox(101, 101, 199, 199, 0);
  display.plot(150, 150, 2);
  display.plot(50, 50, 2);
  EXPECT_TRUE(display.floodFill(120, 120, 4));
  EXPECT_EQ(display.readPixel(150, 150), 4);  // overpainted: only colour 4 bounds the fill
  EXPECT_EQ(display.readPixel(199, 199), 4);
  EXPECT_EQ(display.readPixel(99, 99), 0);
  EXPECT_EQ(display.readPixel(201, 150), 0);
  EXPECT_EQ(display.readPixel(50, 50), 2);
  // The ring and everything in it are now colour 4: 400 pixels of ring and 99 × 99 = 9801 inside
  // make 10201 = 101 × 101. One pixel more would mean that the fill got out.
  EXPECT_EQ(pixelsOf(display, 4), 101 * 101);

  // A different colour fills past the ring, since it is not bounded by it.
  display.floodFill(0, 0, 6);
  EXPECT_EQ(pixelsOf(display, 6), 640 * 480);
}

TEST(DisplayDrawing, FloodFillDoesNotLeakThroughDiagonalSteps) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(13));
  // A diamond of diagonal lines: its pixels touch only at corners.
  display.drawLine(160, 50, 210, 100, 9);
  display.drawLine(210, 100, 160, 150, 9);
  display.drawLine(160, 150, 110, 100, 9);
  display.drawLine(110, 100, 160, 50, 9);
  display.floodFill(160, 100, 9);
  EXPECT_EQ(display.readPixel(160, 100), 9);
  // The upper right edge goes through (185, 75), so this is the pixel directly above it. A fill
  // that also took diagonal steps would slip between two edge pixels and reach it.
  EXPECT_EQ(display.readPixel(185, 74), 0);  // just outside the upper right edge
  EXPECT_EQ(display.readPixel(0, 0), 0);
  EXPECT_EQ(display.readPixel(319, 199), 0);
}

TEST(DisplayDrawing, FloodFillCoversWholeScreensAndMazesWithoutRecursion) {
  VideoAdapter display;
  ASSERT_TRUE(display.setVesaMode(0x107, FrameBufferOnModeSet::Clear));
  // This fills 1310720 pixels in one go; a fill that called itself for every pixel could need a
  // call depth of that order.
  EXPECT_TRUE(display.floodFill(640, 512, 7));
  EXPECT_EQ(pixelsOf(display, 7), 1280 * 1024);

  // A comb of walls open at alternate ends makes one path through the whole screen.
  ASSERT_TRUE(display.setMode(12));
  for (int x = 1; x < 640; x += 2) {
    // Walls stand in the odd columns, and the gap is in row 0 for x = 1, in row 479 for x = 3, and
    // so on in turn. From column 0 the fill must go through the top into column 2, down its whole
    // length, through the bottom into column 4, and so to the right edge.
    const bool openAtTop = (x / 2) % 2 == 0;
    display.drawLine(x, openAtTop ? 1 : 0, x, openAtTop ? 479 : 478, 5);
  }
  // Counted before the fill, since the fill uses the colour of the walls and they cannot be told
  // apart afterwards. The check below that it is above 0 shows that there were walls at all.
  const int walls = pixelsOf(display, 5);
  display.floodFill(0, 0, 5);
  EXPECT_EQ(pixelsOf(display, 5), 640 * 480);
  EXPECT_GT(walls, 0);

  // Starting on the fill colour or off the screen changes nothing.
  ASSERT_TRUE(display.setMode(12));
  display.plot(3, 3, 5);
  display.floodFill(3, 3, 5);
  display.floodFill(-1, 3, 5);
  display.floodFill(3, 480, 5);
  EXPECT_EQ(pixelsOf(display, 5), 1);
}

TEST(DisplayDrawing, TextModeHasNoPixelsToDrawOn) {
  VideoAdapter display;
  const std::uint64_t generation = display.generation();
  EXPECT_FALSE(display.plot(1, 1, 1));
  EXPECT_FALSE(display.drawLine(0, 0, 5, 5, 1));
  EXPECT_FALSE(display.fillBox(0, 0, 5, 5, 1));
  EXPECT_FALSE(display.floodFill(0, 0, 1));
  EXPECT_EQ(display.generation(), generation);
  EXPECT_EQ(display.rowText(1), blanks(80));
}

// --- Text in the pixel modes ------------------------------------------------

TEST(DisplayText, PrintingInAPixelModeDrawsTheGlyphsAndKeepsTheGrid) {
  const struct {
    int mode;
    int cellHeight;
    const std::uint8_t* glyphA;
    int foreground;
  } cases[] = {
      {13, 8, pc::CHARSET_8X8[std::size_t('A')], 130},
      {9, 14, pc::CHARSET_8X14[std::size_t('A')], 3},
      {3, 14, pc::CHARSET_8X14[std::size_t('A')], 1},
      {12, 16, pc::CHARSET_8X16[std::size_t('A')], 12},
  };
  VideoAdapter display;
  for (const auto& test : cases) {
    SCOPED_TRACE("mode " + std::to_string(test.mode));
    ASSERT_TRUE(display.setMode(test.mode));
    display.fillBox(0, 0, 100, 100, 1);  // the cell's background becomes 0 again
    ASSERT_TRUE(display.locate(2, 3));
    // The foreground has to be set after the mode, because a mode set puts its own default in
    // place.
    display.setForeground(test.foreground);
    display.write("A");
    // Row 2, column 3, counted from 1, is the cell whose left edge is (3 - 1) × 8 = 16 and whose
    // top is one cell height down.
    expectGlyphAt(display.shownFrame(), 16, test.cellHeight, test.glyphA, test.cellHeight, test.foreground, 0);
    EXPECT_EQ(display.rowText(2), blanks(2) + "A" + blanks(display.textColumns() - 3));
    EXPECT_EQ(display.attributeAt(2, 3), test.foreground);
    EXPECT_EQ(display.readPixel(15, test.cellHeight), 1);  // the cell to the left is untouched
  }
}

TEST(DisplayText, TheTextGridEndsWhereTheModesCellsEnd) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(12));
  // The last cell is accepted and one step further in either direction is refused. The limits
  // follow from the picture: 480 / 16 = 30 rows and 640 / 8 = 80 columns here, 200 / 8 = 25 and
  // 320 / 8 = 40 in mode 13.
  EXPECT_TRUE(display.locate(30, 80));
  EXPECT_FALSE(display.locate(31, 1));
  EXPECT_FALSE(display.locate(1, 81));
  ASSERT_TRUE(display.setMode(13));
  EXPECT_TRUE(display.locate(25, 40));
  EXPECT_FALSE(display.locate(25, 41));
  ASSERT_TRUE(display.setMode(3));
  EXPECT_TRUE(display.locate(24, 90));
  EXPECT_FALSE(display.locate(25, 1));
}

TEST(DisplayText, ScrollingInAPixelModeMovesThePixelsOfTheTextRows) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(13));
  ASSERT_TRUE(display.locate(25, 1));
  display.write("X");
  display.plot(319, 199, 2);  // in the last row's last cell: 25 rows fill the 200 lines
  display.newLine();
  EXPECT_EQ(display.rowText(24).substr(0, 1), "X");
  EXPECT_EQ(display.rowText(25), blanks(40));
  expectGlyphAt(display.shownFrame(), 0, 23 * 8, pc::CHARSET_8X8[std::size_t('X')], 8, 15, 0);
  EXPECT_EQ(display.readPixel(319, 191), 2);
  EXPECT_EQ(display.readPixel(319, 199), 0);

  // Hercules: 24 rows of 14 lines leave 12 lines below the text that stay.
  ASSERT_TRUE(display.setMode(3));
  display.plot(0, 347, 1);
  ASSERT_TRUE(display.locate(24, 90));
  // The "a" fills the last cell of the grid and leaves a wrap waiting. Only the "b" makes the rows
  // scroll, which takes the "a" to row 23.
  display.write("ab");
  EXPECT_EQ(display.rowText(23).substr(89), "a");
  EXPECT_EQ(display.rowText(24).substr(0, 2), "b ");
  EXPECT_EQ(display.readPixel(0, 347), 1);
}

// A text printed at once leaves the same picture, cells and cursor as the
// same text printed a character at a time, however many screens it scrolls:
// the graphics drawn over the text rows and under them, the cells written
// before it and a wrap waiting at the start included.
TEST(DisplayText, ALongTextPrintedAtOnceEqualsItPrintedACharacterAtATime) {
  struct Case {
    int mode;
    int startRow, startColumn;
    // The lengths cover the turning points. 2400 fills the 30 × 80 cells of mode 12 exactly and
    // ends with a wrap waiting, two characters from the last cell scroll by one row, and 33000
    // scroll many screens' worth of rows.
    std::size_t length;
  };
  const Case cases[] = {
      {12, 3, 5, 1},   {12, 30, 80, 2},    {12, 10, 1, 80}, {12, 28, 40, 200},
      {12, 1, 1, 2400}, {12, 17, 61, 33000}, {3, 24, 90, 7},  {3, 5, 33, 9000},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE("mode " + std::to_string(test.mode) + ", " + std::to_string(test.length) + " characters");
    std::string text;
    // A row of 80 is three alphabets and two letters, so each row starts two letters after the one
    // above it, and a row of 90 twelve letters after. Text that ends up one row off is therefore
    // noticed.
    for (std::size_t index = 0; index < test.length; ++index) text += char('A' + index % 26);
    VideoAdapter atOnce, byCharacter;
    for (VideoAdapter* display : {&atOnce, &byCharacter}) {
      ASSERT_TRUE(display->setMode(test.mode));
      display->write("earlier text");
      // Scattered pixels on every seventh line, down to the lines under the text grid, show
      // whether both ways of printing scroll and overwrite the same parts of the picture.
      for (int y = 0; y < display->heightPixels(); y += 7) display->plot(y % display->widthPixels(), y, 3);
      ASSERT_TRUE(display->locate(std::min(test.startRow, display->textRows()), test.startColumn));
      display->setForeground(5);
    }
    atOnce.write(text);
    for (const char character : text) byCharacter.write(std::string(1, character));
    // Two displays can agree in cells and cursor and still differ in whether a wrap waits, since
    // the cursor stays in the last column until the next character. One more character brings that
    // difference into the open.
    for (VideoAdapter* display : {&atOnce, &byCharacter}) display->write("+");
    const ShownFrame expected = byCharacter.shownFrame();
    const ShownFrame actual = atOnce.shownFrame();
    EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), actual.pixels.begin(), actual.pixels.end()));
    for (int row = 1; row <= atOnce.textRows(); ++row) EXPECT_EQ(atOnce.rowText(row), byCharacter.rowText(row));
    EXPECT_EQ(atOnce.cursorRow(), byCharacter.cursorRow());
    EXPECT_EQ(atOnce.cursorColumn(), byCharacter.cursorColumn());
  }
}

TEST(DisplayText, TextModeKeepsForegroundAndBackgroundInItsAttributes) {
  VideoAdapter display;
  display.setForeground(14);
  display.setBackground(9);  // blinking blue
  display.write("Z");
  // The background takes the high four bits and the foreground the low four: 9 and 14 make 0x9E. A
  // cell outside the grid, in row 0 or row 26, gives 0.
  EXPECT_EQ(display.attributeAt(1, 1), 0x9E);
  EXPECT_EQ(display.attributeAt(0, 1), 0);
  EXPECT_EQ(display.attributeAt(26, 1), 0);
  ASSERT_TRUE(display.setMode(12));
  EXPECT_EQ(display.background(), 0);
  // In a pixel mode a background is not taken: it stays 0, the colour behind the glyphs there.
  display.setBackground(3);
  EXPECT_EQ(display.background(), 0);
}

// --- Video BIOS -------------------------------------------------------------

TEST(DisplayVideoBios, VesaModeSetShowsTheFrameBuffer) {
  const struct {
    std::uint16_t mode;
    int width;
    int height;
    int rows;
    int columns;
    // The size of one step of the video window, in bytes. It is 4 KB in all these modes but 107h,
    // where it is 16 KB, so the same position means a different offset after a mode change.
    int granularity;
  } cases[] = {
      {0x100, 640, 400, 25, 80, 4096},   {0x101, 640, 480, 30, 80, 4096},  {0x103, 800, 600, 37, 100, 4096},
      {0x105, 1024, 768, 48, 128, 4096}, {0x107, 1280, 1024, 64, 160, 16384},
  };
  VideoAdapter display;
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.mode);
    // Each case starts from mode 12, so the frame buffer has to replace a standard picture every
    // time, and the mode number underneath is known.
    ASSERT_TRUE(display.setMode(12));
    EXPECT_EQ(callVideoBios(display, 0x4F02, expected.mode).ax, video_status::VESA_DONE);
    EXPECT_EQ(display.shownVesaMode(), expected.mode);
    EXPECT_EQ(display.mode(), 12);  // the standard mode underneath
    EXPECT_EQ(display.widthPixels(), expected.width);
    EXPECT_EQ(display.heightPixels(), expected.height);
    EXPECT_EQ(display.colourCount(), 256);
    // Text cells are 16 lines high here and only whole rows count: 600 / 16 gives 37 rows, with 8
    // lines left over.
    EXPECT_EQ(display.textRows(), expected.rows);
    EXPECT_EQ(display.textColumns(), expected.columns);
    EXPECT_EQ(display.foreground(), 15);
    EXPECT_EQ(display.videoWindowGranularityBytes(), expected.granularity);
    EXPECT_EQ(display.palette(), pc::defaultPalette(pc::DefaultPalette::Vga256));
    const ShownFrame frame = display.shownFrame();
    EXPECT_EQ(frame.widthPixels, expected.width);
    EXPECT_EQ(frame.heightPixels, expected.height);
    EXPECT_EQ(frame.pixels.size(), std::size_t(expected.width) * std::size_t(expected.height));
  }
  // The linear frame buffer flag (bit 14) is accepted.
  EXPECT_EQ(callVideoBios(display, 0x4F02, 0x4101).ax, video_status::VESA_DONE);
  EXPECT_EQ(display.shownVesaMode(), 0x101);
}

TEST(DisplayVideoBios, AnUnknownVesaModeFailsAndChangesNothing) {
  VideoAdapter display;
  ASSERT_TRUE(display.setVesaMode(0x101, FrameBufferOnModeSet::Clear));
  display.plot(500, 300, 77);
  display.write("stays");
  const std::uint64_t generation = display.generation();
  // Numbers around and between the valid ones, and two below 100h: 0x013 is a standard mode's BIOS
  // number, which the VESA function must not take.
  for (const std::uint16_t mode : {0x000, 0x013, 0x102, 0x104, 0x106, 0x108, 0x10F, 0x1FF}) {
    EXPECT_EQ(callVideoBios(display, 0x4F02, mode).ax, video_status::VESA_FAILED) << mode;
  }
  EXPECT_EQ(display.shownVesaMode(), 0x101);
  EXPECT_EQ(display.readPixel(500, 300), 77);
  EXPECT_EQ(display.rowText(1).substr(0, 5), "stays");
  EXPECT_EQ(display.generation(), generation);
}

TEST(DisplayVideoBios, BitFifteenKeepsTheFrameBuffer) {
  VideoAdapter display;
  ASSERT_TRUE(display.setVesaMode(0x101, FrameBufferOnModeSet::Clear));
  display.plot(10, 10, 99);
  // 0x8101 is mode 101h with bit 15 set. It is a complete mode set apart from the clearing, while
  // the same number without the bit, further down, does clear.
  callVideoBios(display, 0x4F02, 0x8101);
  EXPECT_EQ(display.readPixel(10, 10), 99);
  callVideoBios(display, 0x4F02, 0x0101);
  EXPECT_EQ(display.readPixel(10, 10), 0);
}

TEST(DisplayVideoBios, TheWindowMovesInGranularityUnits) {
  VideoAdapter display;
  // 1280 × 1024: the pixel (0, 52) is at offset 52 × 1280 = 66560, which
  // the window shows at 1024 once it starts at 4 × 16 KB.
  callVideoBios(display, 0x4F02, 0x107);
  display.plot(0, 52, 200);
  // The high byte of BX chooses between setting the position (0) and reading it (1), and the low
  // byte names the window, 0 being A. DX carries the position in both directions.
  EXPECT_EQ(callVideoBios(display, 0x4F05, 0x0000, 4).ax, video_status::VESA_DONE);
  EXPECT_EQ(display.readVideoMemory(1024), 200);
  display.writeVideoMemory(1025, 201);
  EXPECT_EQ(display.readPixel(1, 52), 201);
  EXPECT_EQ(callVideoBios(display, 0x4F05, 0x0100).dx, 4);  // the position read back

  // 640 × 480: 16 units of 4 KB make the second 64 KB bank.
  callVideoBios(display, 0x4F02, 0x101);
  EXPECT_EQ(display.videoWindowPosition(), 0);  // a mode set puts the window at the start
  display.writeVideoMemory(65535, 1);
  callVideoBios(display, 0x4F05, 0x0000, 16);
  display.writeVideoMemory(0, 2);
  EXPECT_EQ(display.readPixel(255, 102), 1);  // 65535 = 102 × 640 + 255
  EXPECT_EQ(display.readPixel(256, 102), 2);
  callVideoBios(display, 0x4F05, 0x0000, 1);  // one unit: 4 KB further than bank 0
  // The byte at 65535 is seen through a window that now starts 4096 further on, so its offset in
  // the window is smaller by as much.
  EXPECT_EQ(display.readVideoMemory(65535 - 4096), 1);

  // Window B does not exist.
  EXPECT_EQ(callVideoBios(display, 0x4F05, 0x0001, 2).ax, video_status::VESA_FAILED);
  EXPECT_EQ(display.videoWindowPosition(), 1);
}

TEST(DisplayVideoBios, WindowAccessesBeyondTheFrameBufferAreHarmless) {
  VideoAdapter display;
  // Before any VESA mode there is no frame buffer at all.
  display.writeVideoMemory(0, 5);
  display.fillVideoMemory(0, 65536, 5);
  EXPECT_EQ(display.readVideoMemory(0), 0);

  // 640 × 400 = 256000 bytes; a window at 60 × 4 KB = 245760 holds its last 10240.
  callVideoBios(display, 0x4F02, 0x100);
  callVideoBios(display, 0x4F05, 0, 60);
  display.fillVideoMemory(10000, 65536, 9);  // stops at the frame buffer's end
  display.writeVideoMemory(10240, 9);
  display.writeVideoMemory(65535, 9);
  EXPECT_EQ(display.readVideoMemory(10239), 9);
  EXPECT_EQ(display.readVideoMemory(10240), 0);
  // The fill asked for 65536 bytes from offset 10000, but the frame buffer ends at 10240 of the
  // window, so 240 bytes are painted.
  EXPECT_EQ(pixelsOf(display, 9), 240);

  // A window wholly past the end reads 0 and takes nothing.
  callVideoBios(display, 0x4F05, 0, 0xFFFF);
  // The window now starts at 65535 × 4096 = 268431360, far beyond the 256000 bytes. The product
  // does not fit 16 bits; cut to that size it could point back into the frame buffer.
  display.fillVideoMemory(0, 65536, 7);
  EXPECT_EQ(display.readVideoMemory(0), 0);
  EXPECT_EQ(pixelsOf(display, 7), 0);

  // A run is also cut at the window's own end.
  callVideoBios(display, 0x4F05, 0, 0);
  display.fillVideoMemory(65530, 100, 8);
  // Six bytes are left from 65530 to the end of the 64 KB window. The rest of the run is dropped,
  // although the frame buffer itself goes on.
  EXPECT_EQ(pixelsOf(display, 8), 6);
}

TEST(DisplayVideoBios, AStandardModeShowsAgainWhileTheFrameBufferStaysBehindIt) {
  VideoAdapter display;
  callVideoBios(display, 0x4F02, 0x101);
  display.writeVideoMemory(100, 42);
  ASSERT_TRUE(display.setMode(12));
  EXPECT_EQ(display.shownVesaMode(), 0);
  const std::uint64_t generation = display.generation();
  // The video window keeps reaching the frame buffer while a standard mode is shown. The write is
  // stored, but the generation must not grow, as the shown picture is the same.
  display.writeVideoMemory(101, 43);  // lands unseen
  EXPECT_EQ(display.generation(), generation);
  EXPECT_EQ(display.readVideoMemory(100), 42);
  EXPECT_EQ(display.readVideoMemory(101), 43);
  EXPECT_EQ(display.shownFrame().widthPixels, 640);
  // The standard mode draws on a picture of its own. Were the two shared, the bytes 42 and 43
  // written through the window would show here and the count would fall short.
  EXPECT_EQ(pixelsOf(display, 0), 640 * 480);

  // Standard mode 13 from a VESA mode shows mode 13.
  callVideoBios(display, 0x4F02, 0x105);
  ASSERT_TRUE(display.setMode(13));
  EXPECT_EQ(display.shownFrame().widthPixels, 320);
  EXPECT_EQ(display.textColumns(), 40);
}

TEST(DisplayVideoBios, TheLibraryDrawsAndPrintsOnTheShownFrameBuffer) {
  VideoAdapter display;
  callVideoBios(display, 0x4F02, 0x107);
  display.fillBox(0, 0, 1279, 1023, 300);  // masked to 44
  EXPECT_EQ(display.readVideoMemory(0), 44);
  // The frame buffer is 1280 × 1024 = 1310720 bytes, exactly 80 units of 16 KB. At position 79
  // only the first 16384 bytes of the window have anything behind them.
  callVideoBios(display, 0x4F05, 0, 79);  // the last 16 KB unit: 79 × 16384 = 1294336
  EXPECT_EQ(display.readVideoMemory(16383), 44);
  EXPECT_EQ(display.readVideoMemory(16384), 0);  // past 1310720 bytes
  ASSERT_TRUE(display.locate(64, 160));
  display.setForeground(200);
  display.write("W");
  expectGlyphAt(display.shownFrame(), 159 * 8, 63 * 16, pc::CHARSET_8X16[std::size_t('W')], 16, 200, 0);
  EXPECT_EQ(display.rowText(64).back(), 'W');
}

TEST(DisplayVideoBios, StateQueriesDescribeTheShownMode) {
  const struct {
    int mode;  // or a VESA mode
    std::uint16_t rowsMinusOne;
    std::uint16_t cellHeight;
    std::uint8_t columns;
    std::uint8_t biosMode;
    // Modes 3 and 10, the two monochrome ones, report 0 colours although they have more than one.
    // Mode 11 reports its 2, and a VESA mode 256, which is why the field needs two bytes.
    std::uint16_t colours;
    // Follows the height of the picture: 0 for 200 lines, 1 for 350 and for the 348 of mode 3, 2
    // for 400, and 3 for 480 and more, so 107h with its 1024 lines also gives 3.
    std::uint8_t scanLineCode;
  } cases[] = {
      {0, 24, 16, 80, 0x03, 16, 2},      {1, 24, 8, 40, 0x04, 4, 0},     {3, 23, 14, 90, 0x07, 0, 1},
      {9, 24, 14, 80, 0x10, 16, 1},      {10, 24, 14, 80, 0x0F, 0, 1},   {11, 29, 16, 80, 0x11, 2, 3},
      {12, 29, 16, 80, 0x12, 16, 3},     {13, 24, 8, 40, 0x13, 256, 0},  {0x101, 29, 16, 80, 0xFF, 256, 3},
      {0x107, 63, 16, 160, 0xFF, 256, 3},
  };
  VideoAdapter display;
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.mode);
    if (expected.mode >= 0x100) {
      callVideoBios(display, 0x4F02, std::uint16_t(expected.mode));
    } else {
      ASSERT_TRUE(display.setMode(expected.mode));
    }
    const RegisterBlock font = callVideoBios(display, 0x1130);
    EXPECT_EQ(font.dx, expected.rowsMinusOne);
    EXPECT_EQ(font.cx, expected.cellHeight);
    // BH goes in as 3, so the 0 expected for the active page must have been written by the call
    // and not just left over.
    const RegisterBlock state = callVideoBios(display, 0x0F00, 0x0300);
    EXPECT_EQ(highByte(state.ax), expected.columns);
    EXPECT_EQ(lowByte(state.ax), expected.biosMode);
    EXPECT_EQ(highByte(state.bx), 0);  // the active page
    ASSERT_TRUE(display.locate(2, 5));
    const VideoBios::StateTable table = VideoBios(display).functionalityState();
    EXPECT_EQ(table[0x04], expected.biosMode);
    EXPECT_EQ(table[0x05], expected.columns);
    EXPECT_EQ(table[0x0B], 4);  // cursor column and row, counted from 0
    EXPECT_EQ(table[0x0C], 1);
    EXPECT_EQ(table[0x22], expected.rowsMinusOne + 1);
    EXPECT_EQ(table[0x23], expected.cellHeight);
    EXPECT_EQ(table[0x27] | (table[0x28] << 8), expected.colours);
    EXPECT_EQ(table[0x2A], expected.scanLineCode);
    EXPECT_EQ(table[0x31], 3);
  }
}

// The bytes of memory from a segment:offset address on.
std::vector<std::uint8_t> bytesAt(const Memory& memory, SegmentOffset start, std::size_t count) {
  // Takes one run of linear memory and does not go back to offset 0 at the end of a segment, so it
  // does not fit a table that crosses that end; such a table has to be read byte by byte.
  const auto block = memory.block(Memory::linear(start), count);
  return {block.begin(), block.end()};
}

TEST(DisplayVideoBios, FunctionalityStateGoesIntoMemoryAtEsDiAndNoFurther) {
  VideoAdapter display;
  Memory memory;
  // The known byte around the table's place shows writes outside it. The 64 bytes run from 12350h
  // to 1238Fh, and the neighbours on both sides are read again after the call.
  std::ranges::fill(memory.block(0x12300, 0x100), 0xEE);
  RegisterBlock registers;
  registers.ax = 0x1B00;
  registers.es = 0x1234;
  registers.di = 0x0010;  // linear 12350h
  VideoBios(display).interrupt10(registers, memory);
  EXPECT_EQ(lowByte(registers.ax), 0x1B);
  const std::vector<std::uint8_t> table = bytesAt(memory, {0x1234, 0x0010}, 64);
  const VideoBios::StateTable expected = VideoBios(display).functionalityState();
  EXPECT_TRUE(std::equal(table.begin(), table.end(), expected.begin()));
  EXPECT_EQ(table[0x31], 3);
  EXPECT_EQ(table[0x04], 0x03);
  EXPECT_EQ(table[0x22], 25);
  EXPECT_EQ(memory.read(0x1234F), 0xEE);
  EXPECT_EQ(memory.read(0x12350 + 64), 0xEE);
  EXPECT_EQ(registers.es, 0x1234);
  EXPECT_EQ(registers.di, 0x0010);

  // A table that starts near the end of its segment goes on at offset 0 of the same segment.
  registers.ax = 0x1B00;
  registers.es = 0x2000;
  registers.di = 0xFFF0;
  VideoBios(display).interrupt10(registers, memory);
  EXPECT_EQ(memory.read(0x2FFF0 + 0x04), 0x03);
  // The first 16 bytes go to FFF0h to FFFFh of the segment, so byte 31h lands at offset 31h - 10h
  // = 21h of the same segment.
  EXPECT_EQ(memory.read(0x20000 + 0x31 - 16), 3);
  // This is where byte 10h would go if the offset carried over into the next segment.
  EXPECT_EQ(memory.read(0x30000), 0);

  // Another implementation type in BX, or an unknown function, changes nothing.
  for (const auto& [ax, bx] : std::initializer_list<Point>{{0x1B00, 1}, {0x1234, 0}, {0x4F09, 0}}) {
    Memory untouched;
    // Clears ES and DI as well, which still hold the address of the table before, so each round
    // starts from the same registers.
    registers = {};
    registers.ax = std::uint16_t(ax);
    registers.bx = std::uint16_t(bx);
    const RegisterBlock before = registers;
    VideoBios(display).interrupt10(registers, untouched);
    EXPECT_EQ(registers.ax, before.ax);
    EXPECT_EQ(registers.dx, before.dx);
    const auto all = untouched.block(0, Memory::BYTES);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](std::uint8_t byte) { return byte == 0; }));
  }
}

// --- The frame for the front ends -------------------------------------------

TEST(DisplayFrame, TextModeIsRenderedThroughItsGlyphsAndAttributes) {
  VideoAdapter display;
  display.setForeground(14);
  display.setBackground(9);  // blinking blue: shown as blue
  ASSERT_TRUE(display.locate(3, 2));
  display.write("K");
  const ShownFrame frame = display.shownFrame();
  EXPECT_EQ(frame.widthPixels, 640);
  EXPECT_EQ(frame.heightPixels, 400);
  ASSERT_EQ(frame.pixels.size(), 640u * 400u);
  // Row 3, column 2 is the cell at (8, 32). The top bit of the background means blinking and is
  // not part of the colour, so 9 is shown as 9 - 8 = 1.
  expectGlyphAt(frame, 8, 32, pc::CHARSET_8X16[std::size_t('K')], 16, 14, 1);
  EXPECT_EQ(frame.pixels[0], 0);  // a blank cell printed in 7 on 0
  ASSERT_NE(frame.palette, nullptr);
  EXPECT_EQ((*frame.palette)[14], (PaletteColour{63, 63, 21}));

  // A change shows in the next frame.
  ASSERT_TRUE(display.locate(3, 2));
  // The space is printed with foreground 14 still set. No pixel of that colour may remain, because
  // the glyph of a space has no set bits.
  display.write(" ");
  EXPECT_EQ(pixelsOf(display, 14), 0);
}

TEST(DisplayFrame, AVesaModeHandsOverItsFrameBufferAndPalette) {
  VideoAdapter display;
  callVideoBios(display, 0x4F02, 0x103);
  display.writeVideoMemory(800 * 2 + 3, 77);
  // 0x00203F is red 3Fh = 63, green 20h = 32 and blue 0. The lowest byte is red, so the entry
  // reads in the opposite order to the hexadecimal number.
  ASSERT_TRUE(display.setPaletteEntry(77, 0x00203F));
  const ShownFrame frame = display.shownFrame();
  EXPECT_EQ(frame.widthPixels, 800);
  EXPECT_EQ(frame.heightPixels, 600);
  EXPECT_EQ(frame.pixels[800 * 2 + 3], 77);
  EXPECT_EQ((*frame.palette)[77], (PaletteColour{63, 32, 0}));
}

// The cases share one display and run in order, and some depend on those before them. The write to
// video memory is hidden only while no VESA mode is shown, and becomes visible after the row that
// sets one. Put a new case where the state it needs holds.
TEST(DisplayFrame, GenerationGrowsWithEveryVisibleChangeOnly) {
  VideoAdapter display;
  ASSERT_TRUE(display.setMode(13));
  const struct {
    const char* name;
    void (*change)(VideoAdapter&);
    bool visible;
  } cases[] = {
      {"plot", [](VideoAdapter& screen) { screen.plot(1, 1, 1); }, true},
      {"line", [](VideoAdapter& screen) { screen.drawLine(0, 0, 9, 9, 2); }, true},
      {"box", [](VideoAdapter& screen) { screen.fillBox(0, 0, 9, 9, 3); }, true},
      {"fill", [](VideoAdapter& screen) { screen.floodFill(50, 50, 4); }, true},
      {"print", [](VideoAdapter& screen) { screen.write("a"); }, true},
      {"new line", [](VideoAdapter& screen) { screen.newLine(); }, false},
      {"scroll", [](VideoAdapter& screen) { screen.locate(25, 1); screen.newLine(); }, true},
      {"clear", [](VideoAdapter& screen) { screen.clearScreen(); }, true},
      {"palette", [](VideoAdapter& screen) { screen.setPaletteEntry(3, 0); }, true},
      {"mode", [](VideoAdapter& screen) { screen.setMode(13); }, true},
      {"locate", [](VideoAdapter& screen) { screen.locate(3, 3); }, false},
      {"foreground", [](VideoAdapter& screen) { screen.setForeground(4); }, false},
      {"refused palette", [](VideoAdapter& screen) { screen.setPaletteEntry(3, 64); }, false},
      {"hidden video memory", [](VideoAdapter& screen) { screen.writeVideoMemory(0, 1); }, false},
      {"VESA mode", [](VideoAdapter& screen) { screen.setVesaMode(0x100, FrameBufferOnModeSet::Clear); }, true},
      {"shown video memory", [](VideoAdapter& screen) { screen.writeVideoMemory(0, 1); }, true},
      {"window position", [](VideoAdapter& screen) { screen.setVideoWindowPosition(1); }, false},
  };
  for (const auto& test : cases) {
    const std::uint64_t before = display.generation();
    test.change(display);
    // Only growth counts, not by how much, so an operation made of several visible steps may raise
    // the generation more than once.
    EXPECT_EQ(display.generation() > before, test.visible) << test.name;
  }
}

// --- The text screen --------------------------------------------------------

std::string trimmed(std::string text) {
  // For a text of spaces only, the search gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Gives exactly one row of the 80-column screen. The letters start over after 26, so from 'A' the
// 80th is 'B'. Starting from 'A' in one row and 'a' in another keeps two full rows apart.
std::string fullRow(char first) {
  std::string row;
  for (int i = 0; i < 80; ++i) row.push_back(char(first + i % 26));
  return row;
}

// GoogleTest builds a new fixture for every test, so each begins with a newly made display on the
// text screen. The helpers assume its 25 rows.
class PlatformDisplay : public ::testing::Test {
 protected:
  void expectCursor(int row, int column) {
    EXPECT_EQ(display.cursorRow(), row);
    EXPECT_EQ(display.cursorColumn(), column);
  }
  // Writes "row N" at the start of every row.
  void labelRows() {
    // Only the label's own cells are written, in the foreground set at the time, so call this on a
    // blank screen if whole rows are compared. It leaves the cursor behind the label of row 25.
    for (int row = 1; row <= 25; ++row) {
      ASSERT_TRUE(display.locate(row, 1));
      display.write("row " + std::to_string(row));
    }
  }

  VideoAdapter display;
};

TEST_F(PlatformDisplay, StartsAsABlankTextScreen) {
  display.selectTextMode();
  EXPECT_EQ(display.textRows(), 25);
  EXPECT_EQ(display.textColumns(), 80);
  expectCursor(1, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(display.rowText(row), std::string(80, ' '));
}

TEST_F(PlatformDisplay, WritesAtTheCursor) {
  ASSERT_TRUE(display.locate(3, 10));
  display.write("HELLO");
  expectCursor(3, 15);
  display.write("!");
  EXPECT_EQ(display.rowText(3), std::string(9, ' ') + "HELLO!" + std::string(65, ' '));
  display.newLine();
  expectCursor(4, 1);
  display.write("x");
  EXPECT_EQ(trimmed(display.rowText(4)), "x");
}

TEST_F(PlatformDisplay, AFullRowThenNewLineLeavesNoBlankRow) {
  display.write(fullRow('A'));
  expectCursor(1, 80);  // the wrap waits for the next character
  // The line end uses up the waiting wrap. Carrying out both would put the cursor in row 3 and
  // leave row 2 blank.
  display.newLine();
  expectCursor(2, 1);
  display.write("next");
  EXPECT_EQ(display.rowText(1), fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(2)), "next");
  EXPECT_EQ(trimmed(display.rowText(3)), "");
}

TEST_F(PlatformDisplay, WritingPastTheLastColumnWraps) {
  ASSERT_TRUE(display.locate(1, 79));
  display.write("abcd");
  // The "b" fills column 80 and the wrap waits until "c" comes. "c" and "d" then take the first
  // two cells of row 2, which leaves the cursor in column 3.
  EXPECT_EQ(display.rowText(1).substr(78), "ab");
  EXPECT_EQ(trimmed(display.rowText(2)), "cd");
  expectCursor(2, 3);

  display.clearScreen();
  display.write(fullRow('a') + fullRow('A') + "z");
  EXPECT_EQ(display.rowText(1), fullRow('a'));
  EXPECT_EQ(display.rowText(2), fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(3)), "z");
}

TEST_F(PlatformDisplay, LocateDropsAPendingWrap) {
  display.write(fullRow('A'));
  ASSERT_TRUE(display.locate(5, 5));
  display.write("q");
  EXPECT_EQ(trimmed(display.rowText(5)), "    q");
  EXPECT_EQ(trimmed(display.rowText(2)), "");
  EXPECT_EQ(trimmed(display.rowText(6)), "");
}

TEST_F(PlatformDisplay, NewLineOnTheLastRowScrolls) {
  // The labels get a colour other than the one set before the scroll, so the test can follow the
  // attributes: 12 must move up with the text, and the freed last row must read 7 instead of
  // keeping the 12 of its old label.
  display.setForeground(12);
  labelRows();
  display.setForeground(7);
  ASSERT_TRUE(display.locate(25, 20));
  display.newLine();
  expectCursor(25, 1);
  EXPECT_EQ(trimmed(display.rowText(1)), "row 2");
  EXPECT_EQ(trimmed(display.rowText(24)), "row 25");
  EXPECT_EQ(trimmed(display.rowText(25)), "");
  EXPECT_EQ(display.attributeAt(1, 1), 12);  // colours move with the text
  EXPECT_EQ(display.attributeAt(25, 1), 7);
}

TEST_F(PlatformDisplay, AFullLastRowScrollsOnlyWhenMoreFollows) {
  labelRows();
  ASSERT_TRUE(display.locate(25, 1));
  display.write(fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(1)), "row 1");  // nothing scrolled yet
  // The waiting wrap is carried out first: the rows scroll, the full row goes to row 24, and the
  // "z" is printed in the emptied row 25.
  display.write("z");
  EXPECT_EQ(trimmed(display.rowText(1)), "row 2");
  EXPECT_EQ(display.rowText(24), fullRow('A'));
  EXPECT_EQ(trimmed(display.rowText(25)), "z");
  expectCursor(25, 2);

  // A full last row and a line end scroll once, not twice.
  display.clearScreen();
  labelRows();
  ASSERT_TRUE(display.locate(25, 1));
  display.write(fullRow('a'));
  display.newLine();
  EXPECT_EQ(trimmed(display.rowText(1)), "row 2");
  EXPECT_EQ(display.rowText(24), fullRow('a'));
  EXPECT_EQ(trimmed(display.rowText(25)), "");
  expectCursor(25, 1);
}

TEST_F(PlatformDisplay, LocateOutsideTheScreenIsRefused) {
  ASSERT_TRUE(display.locate(7, 9));
  const std::pair<int, int> outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}, {0, 0}};
  for (const auto& [row, column] : outside) {
    EXPECT_FALSE(display.locate(row, column)) << row << "," << column;
    expectCursor(7, 9);
  }
  // The last cell is a valid place, and moving there does not scroll or wrap by itself.
  EXPECT_TRUE(display.locate(25, 80));
  expectCursor(25, 80);
  EXPECT_TRUE(display.locate(1, 1));
  expectCursor(1, 1);
}

TEST_F(PlatformDisplay, ClearScreenBlanksAndHomes) {
  labelRows();
  ASSERT_TRUE(display.locate(10, 1));
  display.write(fullRow('A'));  // leaves a wrap pending
  display.clearScreen();
  expectCursor(1, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(display.rowText(row), std::string(80, ' '));
  // If the clear kept the waiting wrap, this character would go to row 2 instead of the top left
  // cell.
  display.write("x");
  EXPECT_EQ(trimmed(display.rowText(1)), "x");
  expectCursor(1, 2);
}

TEST_F(PlatformDisplay, ColoursAreRecordedPerCell) {
  display.setForeground(12);
  display.write("R");
  display.setForeground(0x1A);  // only the low four bits are a foreground
  EXPECT_EQ(display.foreground(), 10);
  display.write("G");
  EXPECT_EQ(display.attributeAt(1, 1), 12);
  EXPECT_EQ(display.attributeAt(1, 2), 10);
  // A cell that was never written keeps the default colour, although the current foreground has
  // changed twice by now.
  EXPECT_EQ(display.attributeAt(1, 3), VideoAdapter::DEFAULT_FOREGROUND);
  EXPECT_EQ(display.attributeAt(25, 80), VideoAdapter::DEFAULT_FOREGROUND);
  // Writing over a cell replaces its colour.
  ASSERT_TRUE(display.locate(1, 1));
  display.setForeground(3);
  display.write("B");
  EXPECT_EQ(display.attributeAt(1, 1), 3);
  EXPECT_EQ(display.rowText(1).substr(0, 2), "BG");
}

TEST_F(PlatformDisplay, EraseBackTakesBackTheLastCharacterPrinted) {
  ASSERT_TRUE(display.locate(3, 1));
  display.write("abc");
  display.eraseBack();
  EXPECT_EQ(trimmed(display.rowText(3)), "ab");
  expectCursor(3, 3);

  // In the first column it goes back to the end of the row above.
  ASSERT_TRUE(display.locate(1, 1));
  display.write(fullRow('A'));
  ASSERT_TRUE(display.locate(2, 1));
  // Stepping back from column 1 lands on column 80 of row 1 and blanks it, so the first 79
  // characters remain. The locate before it dropped the wrap that the full row had left waiting.
  display.eraseBack();
  EXPECT_EQ(trimmed(display.rowText(1)), fullRow('A').substr(0, 79));
  expectCursor(1, 80);

  // A character just printed in the last column is the one under the cursor,
  // and what follows is printed there instead of wrapping.
  ASSERT_TRUE(display.locate(4, 1));
  display.write(fullRow('A'));
  // With a wrap waiting, the cursor is still on the last character printed, so that cell is
  // blanked without a step back. Stepping first would take the character in column 79 instead. The
  // wrap is dropped too, which is why the "x" stays in row 4.
  display.eraseBack();
  expectCursor(4, 80);
  display.write("x");
  EXPECT_EQ(trimmed(display.rowText(4)), fullRow('A').substr(0, 79) + "x");
  EXPECT_EQ(trimmed(display.rowText(5)), "");

  // At the top left there is nothing to take back.
  ASSERT_TRUE(display.locate(1, 1));
  // The generation shows that nothing was redrawn, and the 'A' from the full row written earlier
  // must still stand in the first cell.
  const std::uint64_t generation = display.generation();
  display.eraseBack();
  expectCursor(1, 1);
  EXPECT_EQ(display.generation(), generation);
  EXPECT_EQ(display.rowText(1)[0], 'A');
}

}  // namespace
}  // namespace kemt
