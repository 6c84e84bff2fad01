#include "kernel/task_manager.h"

#include <cmath>
#include <optional>
#include <string>

#include "gui/mouse.h"
#include "kernel/base/error_context.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/machine.h"
#include "kernel/base/waits.h"
#include "kernel/loader.h"
#include "lang/syntax/numbers.h"
#include "platform/input/keyboard.h"

namespace kemt {
namespace {

constexpr int FOOTER_ROW = 26;
constexpr int RULE_WIDTH = 79;
constexpr int LENGTH_COLUMN = 50;
constexpr int RAM_COLUMN = 56;
constexpr int CPU_COLUMN = 70;
constexpr double NO_PROGRAM_TONE_HZ = 100;
constexpr double NO_PROGRAM_TONE_TICKS = 10;
constexpr int LONGEST_ID_DIGITS = 9;  // more digits name no slot either, and cannot overflow

// The heading row: a text at each column.
struct HeadingCell {
  int column;
  std::string_view text;
};
constexpr HeadingCell HEADING[] = {{4, "ID"}, {51, "RAM/BYTES"}, {71, "CPU"}};

void printRow(VideoAdapter& display, std::string_view text) {
  display.write(text);
  display.newLine();
}

// Moves the cursor to a column of its row, as BASIC's TAB does: to the next
// row first when the cursor is already past that column.
void tabTo(VideoAdapter& display, int column) {
  if (display.cursorColumn() > column) display.newLine();
  display.locate(display.cursorRow(), column);
}

// A number as printing shows it: its sign position, the digits and a blank.
std::string printedNumber(std::int64_t value) { return formatInteger(value) + " "; }

// A part of a whole in per cent, rounded to the nearest, halves to even.
// With no whole (before the first statistics tick) the share is 0.
std::int64_t percentOf(std::int64_t part, std::int64_t whole) {
  if (part <= 0 || whole <= 0) return 0;
  return std::int64_t(std::nearbyint(float(part) / float(whole) * 100.0f));
}

bool anyProgramLoaded(const Machine& machine) {
  for (int slot = 1; slot <= MAX_SLOTS; ++slot) {
    if (machine.slots[std::size_t(slot)].running) return true;
  }
  return false;
}

void printProgramRows(Machine& machine) {
  VideoAdapter& display = machine.pc.video;
  for (int number = 1; number <= MAX_SLOTS; ++number) {
    const Slot& slot = machine.slots[std::size_t(number)];
    if (slot.fileName.empty()) continue;
    const auto length = std::int64_t(slot.programText.byteLength());
    display.write("  " + printedNumber(number) + " " + slot.fileName);
    tabTo(display, LENGTH_COLUMN);
    display.write(printedNumber(length));
    tabTo(display, RAM_COLUMN);
    display.write(printedNumber(percentOf(length, machine.programBytes)) + "%");
    tabTo(display, CPU_COLUMN);
    display.write(printedNumber(percentOf(slot.commandCount, machine.commandCountTotal)) + "%");
    display.newLine();
  }
}

// Reads a line typed on the keyboard, echoing it, until Enter; backspace
// takes back the last character. Keys that type no character are ignored.
std::string readTypedLine(Machine& machine) {
  VideoAdapter& display = machine.pc.video;
  std::string line;
  for (;;) {
    const std::string key = waitForKey(machine);
    const char code = key.front();
    if (code == key_code::ENTER) {
      display.newLine();
      return line;
    }
    if (code == key_code::BACKSPACE) {
      if (line.empty()) continue;
      line.pop_back();
      const int row = display.cursorRow(), column = display.cursorColumn() - 1;
      display.locate(row, column);
      display.write(" ");
      display.locate(row, column);
    } else if (key.size() == 1 && std::uint8_t(code) >= ' ') {
      line += code;
      display.write(key);
    }
  }
}

// The answer as a whole number: blanks around it, an optional sign and
// decimal digits; nothing for any other answer.
std::optional<std::int64_t> wholeNumberOf(std::string_view answer) {
  const std::size_t first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  answer = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  const bool negative = answer.front() == '-';
  if (answer.front() == '+' || negative) answer.remove_prefix(1);
  if (answer.empty() || answer.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // A number too long to name a slot is out of range like any other.
  if (answer.size() > std::size_t(LONGEST_ID_DIGITS)) return -1;
  std::int64_t value = 0;
  for (const char digit : answer) value = value * 10 + (digit - '0');
  return negative ? -value : value;
}

// Asks for the number of the program to close, again after an answer that
// is no whole number, and closes it; a number that names no slot is a
// run-time error.
void closeProgramById(Machine& machine) {
  VideoAdapter& display = machine.pc.video;
  std::optional<std::int64_t> id;
  while (!id) {
    display.write(" Enter ID: ");
    id = wholeNumberOf(readTypedLine(machine));
  }
  machine.errorContext.set(error_text::NO_SUCH_ID);
  if (*id < 1 || *id > MAX_SLOTS) {
    raiseRuntimeError("no program has the ID " + std::to_string(*id) + ": IDs are 1 to " + std::to_string(MAX_SLOTS));
  }
  machine.endProgram(int(*id), ProgramEnd::Killed);
}

}  // namespace

void taskManager(Machine& machine) {
  VideoAdapter& display = machine.pc.video;
  hidePointer(machine);
  display.clearScreen();
  // While it is shown the task manager is the current program, slot 20: it
  // draws in no window, but the fatal error screen and the dump name it.
  const int interrupted = machine.curSlot;
  machine.curSlot = MAX_SLOTS;
  machine.taskManagerShown = true;
  hidePointer(machine);

  printRow(display, " KEMT-interpreter: running programs");
  printRow(display, "");
  for (const HeadingCell& cell : HEADING) {
    tabTo(display, cell.column);
    display.write(cell.text);
  }
  display.newLine();
  const std::string rule(RULE_WIDTH, '-');
  printRow(display, rule);
  if (!anyProgramLoaded(machine)) {
    printRow(display, "NO PROGRAMS RUNNING, OS NOT LOADED!");
    machine.pc.speaker.tone(NO_PROGRAM_TONE_HZ, NO_PROGRAM_TONE_TICKS);
  }
  printProgramRows(machine);
  // A screen of fewer rows cannot show the footer: a run-time error, as on
  // the text screen of 25 rows, which the fatal error screen keeps.
  if (!display.locate(FOOTER_ROW, 1)) {
    raiseRuntimeError("ESC opened the task manager, whose footer needs row " + std::to_string(FOOTER_ROW) +
                      ", and the screen has " + std::to_string(display.textRows()) + " rows");
  }
  printRow(display, rule);
  printRow(display, " [X] exit KEMT, [C] close Program ");
  printRow(display, " show sys info:  [y]/[n]");

  const std::string key = waitForKey(machine);
  if (key == "y" || key == "Y") machine.showSysInfo = true;
  if (key == "N" || key == "n") machine.showSysInfo = false;
  if (key == "x" || key == "X") throw Halt{EndReason::Exit};
  if (key == "C" || key == "c") closeProgramById(machine);

  machine.repairFlag = true;
  showPointer(machine);
  machine.taskManagerShown = false;
  machine.curSlot = interrupted;
  if (!anyProgramLoaded(machine)) display.clearScreen();
}

}  // namespace kemt
