// AVIPLAY and the clip painter: the clip's place following its window, the
// frames painted from the bottom row up once every steps-per-frame window
// manager steps, skipped frames, the end of the clip, operands no screen
// can hold, and the fatal errors of AVIPLAY.
#include "tests/support/program_run.h"

#include <vector>

#include "gfx/primitives.h"
#include "gui/window_manager.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_numbers.h"
#include "kernel/dispatch.h"

namespace kemt::testing {
namespace {

constexpr std::size_t HEADER_BYTES = 4104;
const std::string TRAILER(8, '\xEE');

// A clip file: the header, then `frames` frames of width × height bytes, each
// followed by its trailer. Pixel k (0-based, the bottom row first) of frame f
// has the colour 10 × f + k + 1, so each frame and row shows which it is.
std::string clipFile(int width, int height, int frames) {
  std::string data(HEADER_BYTES, 'H');
  for (int frame = 0; frame < frames; ++frame) {
    for (int k = 0; k < width * height; ++k) data.push_back(char(10 * frame + k + 1));
    data += TRAILER;
  }
  return data;
}

class ClipTest : public ProgramRun {
 protected:
  // A machine that has not started, in mode 13, with slot 1's window at (100, 50).
  Machine& start(std::string_view events = "", int mode = 13) {
    SessionOptions options;
    options.currentDirectory = directory_;
    std::optional<EventScriptError> error;
    options.events = parseEventScript(events, error);
    bare_ = std::make_unique<Session>(std::move(options));
    Machine& machine = bare_->machine();
    machine.pc.setStandardMode(mode);
    Slot& slot = machine.slots[1];
    slot.winX1 = 100, slot.winY1 = 50, slot.winX2 = 299, slot.winY2 = 149;
    return machine;
  }
  // Runs AVIPLAY with the operand lines given in slot 1, as its step would.
  static void aviPlay(Machine& machine, const std::vector<std::string_view>& operands) {
    std::string text = std::string("AVIPLAY") + ProgramText::LINE_END;
    for (const std::string_view line : operands) text += std::string(line) + ProgramText::LINE_END;
    text += std::string("REPAIR") + ProgramText::LINE_END;
    Slot& slot = machine.slots[1];
    slot.programText = runnableProgramText(text);
    slot.nextLine = 1;
    machine.setRunning(1, true);
    machine.curSlot = 1;
    Step step;
    executeCommand(machine, slot, step, 0);
  }
  static void steps(Machine& machine, int count) {
    for (int i = 0; i < count; ++i) windowManagerStep(machine, 1);
  }
  static int pixel(Machine& machine, int x, int y) {
    getPixel(machine, x, y);
    return machine.drawing.pixelColour;
  }
  // The 2 × 2 square at (x, y): top left, top right, bottom left, bottom right.
  static std::vector<int> square(Machine& machine, int x, int y) {
    return {pixel(machine, x, y), pixel(machine, x + 1, y), pixel(machine, x, y + 1),
            pixel(machine, x + 1, y + 1)};
  }

  std::unique_ptr<Session> bare_;
};

TEST_F(ClipTest, OriginIsTheWindowPlusTheOffsetsAndFollowsADrag) {
  writeFile("clip.clp", clipFile(2, 2, 4));
  // The pointer takes the title strip at (150, 55) and lets go 30 pixels to the right.
  Machine& machine = start("1 mouse 180 55 left\n2 mouse 180 55\n", 12);
  aviPlay(machine, {"2.4", "2", "10", "20", "clip.clp", "1", "100"});
  const ClipState& clip = machine.sound.clip;
  EXPECT_TRUE(clip.active);
  EXPECT_EQ(clip.slot, 1);
  EXPECT_EQ(clip.width1, 1);  // 2.4 - 1 rounded
  EXPECT_EQ(clip.height1, 1);
  EXPECT_EQ(clip.skip1, 0);
  EXPECT_EQ(clip.stepsPerFrame, 100);
  EXPECT_EQ((std::pair{clip.originX, clip.originY}), (std::pair{110, 70}));
  EXPECT_TRUE(machine.pc.files.isOpen(file_number::CLIP));

  machine.pc.mouseDriver.pointerMoved(150, 55);
  machine.pc.mouseDevice.buttons = 1;
  windowManagerStep(machine, 1);
  EXPECT_EQ(machine.slots[1].winX1, 130);
  EXPECT_EQ((std::pair{clip.originX, clip.originY}), (std::pair{140, 70}));
}

TEST_F(ClipTest, FramesGoFromTheBottomRowUpEveryStepsPerFrameCalls) {
  writeFile("clip.clp", clipFile(2, 2, 3));
  const struct {
    const char* stepsPerFrame;
    int callsPerFrame;
  } cases[] = {{"3", 3}, {"1", 1}, {"0", 1}, {"-5", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stepsPerFrame);
    Machine& machine = start();
    aviPlay(machine, {"2", "2", "10", "20", "clip.clp", "0", c.stepsPerFrame});
    steps(machine, c.callsPerFrame - 1);
    EXPECT_EQ(square(machine, 110, 70), (std::vector{0, 0, 0, 0}));
    steps(machine, 1);
    // The bottom row, the file's first, at origin row + height - 1.
    EXPECT_EQ(square(machine, 110, 70), (std::vector{3, 4, 1, 2}));
    steps(machine, c.callsPerFrame);
    EXPECT_EQ(square(machine, 110, 70), (std::vector{13, 14, 11, 12}));
    EXPECT_EQ(machine.sound.clip.framesPainted, 2);
  }
}

TEST_F(ClipTest, SkippedFramesAndTheEndOfTheFile) {
  const struct {
    const char* note;
    std::string file;
    const char* framesSkipped;
    std::vector<std::vector<int>> painted;  // the square after each step, until the clip stops
    std::int64_t framesPainted;
  } cases[] = {
      {"two of every three frames skipped", clipFile(2, 2, 5), "2",
       {{3, 4, 1, 2}, {33, 34, 31, 32}}, 2},
      {"no skipping: the last frame ends the clip", clipFile(2, 2, 2), "0",
       {{3, 4, 1, 2}, {13, 14, 11, 12}}, 2},
      {"a file that ends within a frame keeps the rows read", clipFile(2, 2, 1) + "\x15\x16\x17", "0",
       {{3, 4, 1, 2}, {23, 4, 21, 22}}, 1},
      {"a header alone", std::string(HEADER_BYTES, 'H'), "0", {{0, 0, 0, 0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    writeFile("clip.clp", c.file);
    Machine& machine = start();
    aviPlay(machine, {"2", "2", "10", "20", "clip.clp", c.framesSkipped, "1"});
    for (std::size_t i = 0; i < c.painted.size(); ++i) {
      EXPECT_TRUE(machine.sound.clip.active) << i;
      steps(machine, 1);
      EXPECT_EQ(square(machine, 110, 70), c.painted[i]) << i;
    }
    EXPECT_FALSE(machine.sound.clip.active);
    EXPECT_FALSE(machine.pc.files.isOpen(file_number::CLIP));
    EXPECT_EQ(machine.sound.clip.framesPainted, c.framesPainted);
    // With file 27 free again, the next AVIPLAY starts a new clip.
    writeFile("clip.clp", clipFile(2, 2, 1));
    aviPlay(machine, {"2", "2", "0", "0", "clip.clp", "0", "1"});
    EXPECT_TRUE(machine.sound.clip.active);
  }
}

TEST_F(ClipTest, TheClipStopsWhenItsProgramNoLongerRuns) {
  writeFile("clip.clp", clipFile(2, 2, 3));
  Machine& machine = start();
  aviPlay(machine, {"2", "2", "10", "20", "clip.clp", "0", "1"});
  machine.endProgram(1, ProgramEnd::Closed);
  steps(machine, 1);
  EXPECT_FALSE(machine.sound.clip.active);
  EXPECT_FALSE(machine.pc.files.isOpen(file_number::CLIP));
  EXPECT_EQ(square(machine, 10, 20), (std::vector{0, 0, 0, 0}));
}

TEST_F(ClipTest, OnlyWhatLiesOnTheScreenIsPainted) {
  // Slot 1's window is at (100, 50); the mode 13 screen is 320 × 200.
  const std::string huge = std::string(HEADER_BYTES, 'H') + std::string(70000, '\x07');
  const struct {
    const char* note;
    std::vector<std::string_view> operands;
    std::string file;
    int mode;
    std::vector<std::pair<std::pair<int, int>, int>> pixels;
  } cases[] = {
      {"above and left of the screen", {"2", "2", "-101", "-51", "clip.clp", "0", "1"}, clipFile(2, 2, 1), 13,
       {{{0, 0}, 2}, {{1, 0}, 0}, {{319, 199}, 0}}},
      {"past the right and bottom edges", {"4", "2", "218", "149", "clip.clp", "0", "1"}, clipFile(4, 2, 1), 13,
       {{{318, 199}, 5}, {{319, 199}, 6}, {{0, 0}, 0}}},
      // Rows of 32768 bytes: two whole ones and part of a third before the file ends.
      {"a frame far wider than the screen", {"32768", "100", "-100", "-50", "clip.clp", "0", "1"}, huge, 13,
       {{{0, 99}, 7}, {{319, 98}, 7}, {{319, 97}, 7}, {{0, 96}, 0}}},
      {"a frame far taller than the screen", {"32768", "32768", "-100", "-50", "clip.clp", "0", "1"}, huge, 13,
       {{{0, 199}, 0}}},
      {"negative sizes have no pixels", {"-3", "-7", "0", "0", "clip.clp", "0", "1"}, clipFile(2, 2, 1), 13,
       {{{100, 50}, 0}}},
      {"the text screen has none", {"2", "2", "0", "0", "clip.clp", "0", "1"}, clipFile(2, 2, 1), 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    writeFile("clip.clp", c.file);
    Machine& machine = start("", c.mode);
    aviPlay(machine, c.operands);
    steps(machine, 3);
    for (const auto& [at, colour] : c.pixels) {
      EXPECT_EQ(pixel(machine, at.first, at.second), colour) << at.first << "," << at.second;
    }
    EXPECT_FALSE(machine.sound.clip.active);
  }
}

TEST_F(ClipTest, MissingShortOrSecondClipIsFatal) {
  const std::string aviPlay = programOf({"AVIPLAY", "2", "2", "0", "0", "clip.clp", "0", "1"});
  const struct {
    const char* note;
    std::string file;
    std::string program;
  } cases[] = {
      {"no such file", "", aviPlay},
      {"shorter than the header", std::string(HEADER_BYTES - 1, 'H'), aviPlay},
      {"a second clip while the first is open", clipFile(2, 2, 100), aviPlay + aviPlay},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    if (!c.file.empty()) writeFile("clip.clp", c.file);
    ASSERT_EQ(run(c.program + programOf({"END"})).reason, EndReason::Fatal);
    EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "AVIPLAY");
  }
}

}  // namespace
}  // namespace kemt::testing
