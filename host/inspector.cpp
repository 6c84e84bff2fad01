/*
 * Turns the state of a machine into the inspector's text, section by section: header, programs,
 * windows, cells, files. The section builders read the machine as const and append to the one
 * vector that inspectorLines() hands round, so the order of its calls is the order on the screen.
 * Lines go in through add(), which holds them to INSPECTOR_COLUMNS. Nothing is kept between calls,
 * so the number of lines can change from one to the next. InspectorWindow::draw() knows a heading
 * by its first character not being blank, so a detail line must keep its leading blank.
 */
#include "host/inspector.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kernel/base/window_style.h"
#include "lang/data_cells.h"
#include "lang/syntax/numbers.h"

namespace kemt {
namespace {

constexpr std::size_t VARIABLE_TEXT_BYTES = 16;  // of each of VAR5 to VAR7 in the slot table
constexpr std::size_t FILE_NAME_COLUMNS = 12;

// The window colours, as the cells hold them for frames, faces and title bars.
struct ColourCell {
  int cell;
  const char* name;
};
constexpr ColourCell WINDOW_COLOURS[] = {
    {ram_cell::FRAME_DARK, "frame"},     {ram_cell::FACE, "face"},
    {ram_cell::TITLE_BAR, "title bar"},  {ram_cell::HIGHLIGHT, "highlight"},
    {ram_cell::SHADOW, "shadow"},        {ram_cell::CLOSE_BOX, "close box"},
};

// A number as the language prints it, without the blank of the sign position.
std::string numberText(float value) {
  std::string text = formatNumber(value);
  // Only one blank goes: " 5" becomes "5", while "-5" stays as it is. The test for empty comes
  // first because front() of an empty string is undefined.
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string integerText(std::int64_t value) { return std::to_string(value); }

// The text in double quotes, cut to `limit` bytes with "..." where it is longer.
std::string quoted(std::string_view text, std::size_t limit) {
  // A text of exactly `limit` bytes counts as whole. In a cut one the dots stand after the closing
  // quote, so they cannot be taken for part of the text.
  if (text.size() <= limit) return '"' + std::string(text) + '"';
  return '"' + std::string(text.substr(0, limit)) + "\"...";
}

// The text left-aligned in `width` columns, cut where it is longer.
std::string leftIn(std::string_view text, std::size_t width) {
  // substr() stops at the end of a short text and resize() fills up with blanks, so the field is
  // exactly `width` bytes either way.
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string rightIn(const std::string& text, std::size_t width) {
  // Unlike leftIn(), this never cuts: a number too wide for its column pushes the rest of the row
  // right instead of losing digits. The comparison also keeps the unsigned width - size from
  // wrapping round.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string rectText(const Slot& slot) {
  return integerText(slot.winX1) + "," + integerText(slot.winY1) + "-" + integerText(slot.winX2) + "," +
         integerText(slot.winY2);
}

std::string styleName(int style) {
  switch (style) {
    case window_style::RAISED:
      return "raised";
    case window_style::FLAT:
      return "flat";
    case window_style::NO_LIBRARY_BOXES:
      return "no library boxes";
    case window_style::OUTLINE_BOXES:
      return "outline boxes";
    default:
      return "no style of its own";
  }
}

const char* modeName(FileMode mode) {
  switch (mode) {
    case FileMode::Input:
      return "input";
    case FileMode::Output:
      return "output";
    case FileMode::Append:
      return "append";
    case FileMode::Binary:
      return "binary";
  }
  // Reached only by a value outside the four modes. The switch has no default, so a compiler can
  // warn when a mode is added and not named here.
  return "input";
}

// The line a slot reads next, numbered from 1 as in its file.
std::string nextLineText(const Slot& slot) {
  if (slot.atEnd()) return "end";
  return integerText(std::int64_t(slot.nextLine) + 1);
}

// Adds the line, cut to the inspector's width.
void add(std::vector<std::string>& lines, std::string line) {
  // Code page 437 has one byte per character, so a cut at a byte never splits one. The test is
  // needed because resize() would lengthen a shorter line.
  if (line.size() > INSPECTOR_COLUMNS) line.resize(INSPECTOR_COLUMNS);
  lines.push_back(std::move(line));
}

// Adds items separated by two blanks, as many to a line as fit.
void addWrapped(std::vector<std::string>& lines, const std::vector<std::string>& items) {
  std::string line;
  for (const std::string& item : items) {
    // The 2 is the separator. With 95 bytes in the line, an item of 3 makes exactly 100 and stays,
    // one of 4 starts a new line. An item too long for any line gets its own, and add() cuts it.
    if (!line.empty() && line.size() + 2 + item.size() > INSPECTOR_COLUMNS) {
      add(lines, line);
      line.clear();
    }
    line += line.empty() ? " " + item : "  " + item;
  }
  if (!line.empty()) add(lines, line);
}

void addHeader(std::vector<std::string>& lines, const Machine& machine, RunState state) {
  add(lines, "KEMT inspector   machine time " + machineTimeText(machine) + "   time of day " +
                 machine.pc.clock.timeText() + "   " + (state == RunState::Paused ? "PAUSED" : "RUNNING"));
  add(lines, " keys: P pause   S single step   C continue   Up Down PgUp PgDn Home scroll   F12 close");
  add(lines, " commands fetched " + integerText(machine.commandsFetched) + "   commands/s " +
                 integerText(machine.shownCommandRate) + "   current slot " + integerText(machine.curSlot) +
                 "   repair due " + (machine.repairFlag ? "yes" : "no"));
  // The line above prints curSlot as it is; here it is an index, so it is clamped to the slots
  // that exist.
  const Slot& current = machine.slots[std::size_t(std::clamp(machine.curSlot, 0, MAX_SLOTS))];
  // As nextLine counts from 0, it equals the number, counted from 1, of the line before it. At 0
  // there is no such line, and the subtraction below would wrap; nextLine == lineCount() is
  // allowed, for then the last line has been read.
  if (current.nextLine > 0 && current.nextLine <= current.programText.lineCount()) {
    const std::size_t last = current.nextLine - 1;
    add(lines, " slot " + integerText(machine.curSlot) + " last read line " +
                   integerText(std::int64_t(last) + 1) + ": " + std::string(current.programText.line(last)));
  }
}

// One row of the slot table: the marker of the current slot, then the columns.
std::string programRow(std::string_view marker, const std::string& slot, std::string_view file,
                       const std::string& line, const std::string& counter, const std::string& rate,
                       std::string_view window, std::string_view kind) {
  // With each value within its column the row takes 76 bytes, so 24 of the 100 are left for the
  // text of the next line that addPrograms() appends.
  return std::string(marker) + rightIn(slot, 3) + " " + leftIn(file, FILE_NAME_COLUMNS) + " " + rightIn(line, 5) +
         " " + rightIn(counter, 10) + " " + rightIn(rate, 9) + "  " + leftIn(window, 19) + " " + leftIn(kind, 8) + " ";
}

void addPrograms(std::vector<std::string>& lines, const Machine& machine) {
  add(lines, "Programs");
  // The marker is one blank here and two characters in the rows below. "slot" overflows its column
  // of 3 by one, so 1 + 4 and 2 + 3 both end at byte 5 and the columns line up.
  add(lines, programRow(" ", "slot", "file", "line", "counter", "cmd/s", "window", "kind") + "next line's text");
  bool any = false;
  for (int index = 1; index <= MAX_SLOTS; ++index) {
    const Slot& slot = machine.slots[std::size_t(index)];
    if (!slot.running) continue;
    any = true;
    std::string row = programRow(index == machine.curSlot ? " >" : "  ", integerText(index), slot.fileName,
                                 nextLineText(slot), integerText(slot.lineCounter),
                                 integerText(slot.shownCommandRate), rectText(slot),
                                 slot.windowFixed ? "fixed" : "movable");
    // At the end nextLine is no index of a line, so the text column stays empty.
    if (!slot.atEnd()) row += slot.programText.line(slot.nextLine);
    add(lines, row);
    std::string variables = "      ";
    for (std::size_t number = 0; number < slot.numbers.size(); ++number) {
      variables += "VAR" + integerText(std::int64_t(number) + 1) + " " + numberText(slot.numbers[number]) + "  ";
    }
    for (std::size_t text = 0; text < slot.texts.size(); ++text) {
      // Text variables are numbered on from the numeric ones: index 0 is VAR5, index 2 is VAR7.
      // The 5 is fixed and does not follow numbers.size().
      variables += "VAR" + integerText(std::int64_t(text) + 5) + " " +
                   quoted(slot.texts[text], VARIABLE_TEXT_BYTES) + "  ";
    }
    add(lines, variables);
  }
  if (!any) add(lines, " no program runs");
}

// Every slot with a rectangle, front to back: a higher slot lies in front,
// and a slot keeps hiding what lies behind it after its program ended.
void addWindows(std::vector<std::string>& lines, const Machine& machine) {
  std::string colours;
  for (const ColourCell& colour : WINDOW_COLOURS) {
    colours += std::string(colours.empty() ? "" : ", ") + colour.name + " " +
               numberText(machine.dataCells.ramCells[std::size_t(colour.cell)]);
  }
  add(lines, "Windows, front to back");
  add(lines, " style " + integerText(machine.winStyle) + " (" + styleName(machine.winStyle) + ")   colours " + colours);
  bool any = false;
  for (int index = MAX_SLOTS; index >= 1; --index) {
    const Slot& slot = machine.slots[std::size_t(index)];
    // Four zeros mean that the slot has no window. One coordinate other than 0 is enough for it to
    // be listed.
    if (slot.winX1 == 0 && slot.winY1 == 0 && slot.winX2 == 0 && slot.winY2 == 0) continue;
    any = true;
    // Both corners belong to the window, hence the + 1: from 10 to 109 is 100 wide.
    const std::string size = integerText(slot.winX2 - slot.winX1 + 1) + " x " + integerText(slot.winY2 - slot.winY1 + 1);
    // A slot whose program has ended shows "(no program)" in place of its file name; at 12 bytes
    // that just fills the column.
    add(lines, "  " + rightIn(integerText(index), 3) + " " +
                   leftIn(slot.running ? slot.fileName : "(no program)", FILE_NAME_COLUMNS) + " " +
                   leftIn(rectText(slot), 19) + " " + leftIn(size, 11) + " " +
                   (slot.windowFixed ? "fixed" : "movable"));
  }
  if (!any) add(lines, " no window");
}

void addCells(std::vector<std::string>& lines, const Machine& machine) {
  const DataCells& cells = machine.dataCells;
  std::vector<std::string> numbers;
  for (int cell = 0; cell <= LAST_CELL; ++cell) {
    const float value = cells.ramCells[std::size_t(cell)];
    // In use means not zero, so a cell that a program set to 0 is not listed. The values are
    // gathered first because the heading above them gives their count.
    if (value != 0) numbers.push_back(integerText(cell) + "=" + numberText(value));
  }
  add(lines, "Number cells in use: " + integerText(std::int64_t(numbers.size())));
  addWrapped(lines, numbers);
  std::vector<int> texts;
  for (int cell = 0; cell <= LAST_CELL; ++cell) {
    if (!cells.strRamCells[std::size_t(cell)].empty()) texts.push_back(cell);
  }
  add(lines, "Text cells in use: " + integerText(std::int64_t(texts.size())));
  for (const int cell : texts) {
    const std::string& text = cells.strRamCells[std::size_t(cell)];
    // The limit only bounds the copy: add() cuts the line before the dots of a longer text could
    // show. The byte count in front tells how long the text really is.
    add(lines, " " + rightIn(integerText(cell), 4) + " " + integerText(std::int64_t(text.size())) + " bytes " +
                   quoted(text, INSPECTOR_COLUMNS));
  }
}

void addFiles(std::vector<std::string>& lines, const Machine& machine) {
  const std::vector<OpenFileFacts> files = machine.pc.files.openFiles();
  add(lines, "Open files: " + integerText(std::int64_t(files.size())));
  for (const OpenFileFacts& file : files) {
    add(lines, " " + rightIn(integerText(file.number), 4) + " " + leftIn(modeName(file.mode), 7) + " " + file.dosName);
  }
}

}  // namespace

std::string machineTimeText(const Machine& machine) {
  char text[32];
  // Microseconds become seconds with three decimals: 1500000 gives "1.500 s". Even the largest
  // 64-bit time needs about 20 characters, so the buffer holds it.
  std::snprintf(text, sizeof text, "%.3f s", double(machine.pc.clock.nowMicros()) / 1e6);
  return text;
}

std::vector<std::string> inspectorLines(const Machine& machine, RunState state) {
  std::vector<std::string> lines;
  addHeader(lines, machine, state);
  addPrograms(lines, machine);
  addWindows(lines, machine);
  addCells(lines, machine);
  addFiles(lines, machine);
  return lines;
}

}  // namespace kemt
