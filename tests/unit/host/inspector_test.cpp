// The inspector's lines: which slots, windows, cells and files show, in what
// order and form, and that no line runs past the window's width.
#include "host/inspector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/headless_host.h"
#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

// A headless machine in a scratch folder of its own, with state set by hand.
class InspectorLines : public ::testing::Test {
 protected:
  InspectorLines()
      : scratch_("inspector"),
        pc_(host_, Clock(ClockMode::Virtual, 12 * 3600, CalendarDate{}), scratch_.path()),
        machine_(pc_) {}

  // Puts a program into a slot, its window at the rectangle, reading its `nextLine`.
  Slot& program(int number, std::string fileName, std::string lines, std::size_t nextLine,
                Rect window = {0, 0, 0, 0}) {
    Slot& slot = machine_.slots[std::size_t(number)];
    machine_.setRunning(number, true);
    slot.fileName = std::move(fileName);
    slot.programText = ProgramText(std::move(lines));
    slot.nextLine = nextLine;
    slot.winX1 = window.x1;
    slot.winY1 = window.y1;
    slot.winX2 = window.x2;
    slot.winY2 = window.y2;
    return slot;
  }

  std::vector<std::string> lines(RunState state = RunState::Running) const {
    return inspectorLines(machine_, state);
  }

  // The lines after the heading that starts with `heading`, up to the next heading.
  std::vector<std::string> section(const std::string& heading) const {
    std::vector<std::string> found;
    const std::vector<std::string> all = lines();
    auto line = std::find_if(all.begin(), all.end(), [&](const std::string& text) { return text.starts_with(heading); });
    EXPECT_NE(line, all.end()) << "no heading " << heading;
    if (line == all.end()) return found;
    for (++line; line != all.end() && line->starts_with(" "); ++line) found.push_back(*line);
    return found;
  }

  support::ScratchFolder scratch_;
  HeadlessHost host_{EventScript{}, std::nullopt};
  Pc pc_;
  Machine machine_;
};

constexpr char END = ProgramText::LINE_END;

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(InspectorLines, ShowsRunningProgramsWithPositionVariablesAndRate) {
  Slot& first = program(1, "OS.OS", std::string("LOOP") + END + "GOTO" + END + "loop" + END, 1, {0, 0, 639, 479});
  first.lineCounter = 42;
  first.shownCommandRate = 1200;
  first.windowFixed = true;
  first.numbers = {1.5f, -2, 0, 100000};
  first.texts = {"abc", "", std::string(30, 'x')};
  program(3, "NOTES.OS", std::string("CLOSE") + END, 1, {100, 50, 299, 199});
  machine_.slots[5].fileName = "GONE.OS";  // not running: not in the table
  machine_.curSlot = 3;

  const std::vector<std::string> rows = section("Programs");
  ASSERT_EQ(rows.size(), 5u) << joined(rows);  // the column names, then two lines per program
  EXPECT_EQ(rows[1].substr(0, 16), "    1 OS.OS     ");
  for (const char* field : {" 2 ", " 42 ", " 1200 ", "0,0-639,479", "fixed", "GOTO"}) {
    EXPECT_NE(rows[1].find(field), std::string::npos) << field << " in " << rows[1];
  }
  EXPECT_NE(rows[2].find("VAR1 1.5  VAR2 -2  VAR3 0  VAR4 100000  VAR5 \"abc\"  VAR6 \"\"  VAR7 \"xxxxxxxxxxxxxxxx\"..."),
            std::string::npos)
      << rows[2];
  // The current slot is marked; a program at its end reads nothing more.
  EXPECT_EQ(rows[3].substr(0, 16), " >  3 NOTES.OS  ");
  EXPECT_NE(rows[3].find(" end "), std::string::npos) << rows[3];
  EXPECT_NE(rows[3].find("movable"), std::string::npos) << rows[3];
  EXPECT_EQ(joined(lines()).find("GONE.OS"), std::string::npos);
  EXPECT_NE(joined(lines()).find("slot 3 last read line 1: CLOSE"), std::string::npos);
}

TEST_F(InspectorLines, ListsWindowsFrontToBackWithStyleAndColours) {
  program(1, "OS.OS", std::string("X") + END, 0, {0, 0, 639, 479});
  program(4, "CLOCK.OS", std::string("X") + END, 0, {10, 20, 109, 69});
  program(6, "LEFT.OS", std::string("X") + END, 0, {300, 300, 399, 399});
  machine_.setRunning(6, false);  // its rectangle stays and still hides what lies behind
  program(7, "NOWIN.OS", std::string("X") + END, 0);
  machine_.winStyle = 1;
  for (int cell = 1; cell <= 6; ++cell) machine_.dataCells.ramCells[std::size_t(cell)] = float(cell + 8);

  const std::vector<std::string> windows = section("Windows, front to back");
  ASSERT_EQ(windows.size(), 4u) << joined(windows);
  EXPECT_EQ(windows[0],
            " style 1 (raised)   colours frame 9, face 10, title bar 11, highlight 12, shadow 13, close box 14");
  EXPECT_EQ(windows[1].substr(0, 18), "    6 (no program)");
  EXPECT_NE(windows[1].find("100 x 100"), std::string::npos) << windows[1];
  EXPECT_EQ(windows[2].substr(0, 18), "    4 CLOCK.OS    ");
  EXPECT_NE(windows[2].find("10,20-109,69"), std::string::npos) << windows[2];
  EXPECT_NE(windows[2].find("100 x 50"), std::string::npos) << windows[2];
  EXPECT_EQ(windows[3].substr(0, 18), "    1 OS.OS       ");
}

TEST_F(InspectorLines, ShowsOnlyTheCellsInUse) {
  DataCells& cells = machine_.dataCells;
  cells.ramCells[0] = 12;
  cells.ramCells[13] = 0;
  cells.ramCells[1000] = -0.25f;
  cells.strRamCells[40] = "hello";
  cells.strRamCells[41] = std::string(300, 'y');

  EXPECT_EQ(section("Number cells in use: 2"), std::vector<std::string>{" 0=12  1000=-.25"});
  const std::vector<std::string> texts = section("Text cells in use: 2");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "   40 5 bytes \"hello\"");
  EXPECT_TRUE(texts[1].starts_with("   41 300 bytes \"yyyy")) << texts[1];
  EXPECT_EQ(texts[1].size(), INSPECTOR_COLUMNS);
}

TEST_F(InspectorLines, ListsTheOpenFilesByNumber) {
  support::writeHostFile(scratch_.path() / "DATA.TXT", "1\r\n");
  ASSERT_TRUE(pc_.files.open(21, "data.txt", FileMode::Input));
  ASSERT_TRUE(pc_.files.open(3, "OUT.TXT", FileMode::Output));
  ASSERT_TRUE(pc_.files.open(22, "OUT.TXT", FileMode::Binary));
  EXPECT_EQ(section("Open files: 3"),
            (std::vector<std::string>{"    3 output  OUT.TXT", "   21 input   data.txt", "   22 binary  OUT.TXT"}));
  pc_.files.close(3);
  EXPECT_EQ(section("Open files: 2").size(), 2u);
}

// Many cells, long names and long lines everywhere: every line fits the
// window, and the header says whether the machine runs.
TEST_F(InspectorLines, EveryLineFitsTheWindow) {
  program(2, std::string(40, 'N'), std::string(500, 'L') + END, 0, {-300, -300, 32000, 32000}).lineCounter =
      9'000'000'000'000;
  for (int cell = 0; cell <= LAST_CELL; ++cell) {
    machine_.dataCells.ramCells[std::size_t(cell)] = 1234567.f;
    machine_.dataCells.strRamCells[std::size_t(cell)] = std::string(std::size_t(cell), 'z');
  }
  for (const RunState state : {RunState::Running, RunState::Paused}) {
    const std::vector<std::string> all = lines(state);
    EXPECT_NE(all.front().find(state == RunState::Paused ? "PAUSED" : "RUNNING"), std::string::npos) << all.front();
    for (const std::string& line : all) {
      EXPECT_LE(line.size(), INSPECTOR_COLUMNS) << line;
      EXPECT_FALSE(line.empty());
    }
  }
  std::size_t items = 0;
  for (const std::string& line : section("Number cells in use: 1001")) items += std::size_t(std::count(line.begin(), line.end(), '='));
  EXPECT_EQ(items, 1001u);  // wrapped, none lost
}

}  // namespace
}  // namespace kemt
