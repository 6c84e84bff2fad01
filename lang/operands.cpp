/*
 * Turns operand values into checked integers, rectangles and cell indices, and moves the executing
 * program's nextLine behind a label or an ENDIF. The integer conversions all pass through
 * roundOrRaise, so one rounding rule holds for them. A jump that finds nothing first puts nextLine
 * at the end of the text and then raises its error.
 */
#include "lang/operands.h"

#include <cmath>

#include "lang/syntax/numbers.h"
#include "lang/syntax/visible_text.h"

namespace kemt {
namespace {

// The errors with reasons that take words to build, apart from the
// operand reads and jumps, which run for nearly every command.
[[noreturn, gnu::cold, gnu::noinline]] void raiseOutsideIntegers(float value) {
  raiseRuntimeError(shownNumber(value) + " is outside -32768 to 32767");
}

[[noreturn, gnu::cold, gnu::noinline]] void raiseNoDataCell(int index) {
  raiseRuntimeError(std::to_string(index) + " is no data cell: cells are 0 to " + std::to_string(LAST_CELL));
}

[[noreturn, gnu::cold, gnu::noinline]] void raiseLabelNotFound(const ProgramText& program,
                                                               std::size_t labelLine, std::size_t from) {
  // `from` is an index counted from 0, so as a number counted from 1 it names the line just before
  // the search. A search from the top has no such line and leaves the phrase out.
  raiseRuntimeError("no line reads the label '" + visibleText(program.upperLine(labelLine)) + "'" +
                    (from > 0 ? " after line " + std::to_string(from) : std::string()));
}

[[noreturn, gnu::cold, gnu::noinline]] void raiseNoEndIf(std::size_t from) {
  raiseRuntimeError("the condition fails, and no line ENDIF follows line " + std::to_string(from));
}

}  // namespace

std::int16_t roundOrRaise(float value) {
  const auto rounded = roundToInteger(value);
  if (!rounded) raiseOutsideIntegers(value);
  return *rounded;
}

std::string shownNumber(float value) {
  std::string text = formatNumber(value);
  // A leading blank from formatNumber would show up inside the sentences built here.
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

void raiseTextEnded() { raiseRuntimeError("the program text ends where an operand line should follow"); }

void raiseNumberTooLarge(std::string_view line) {
  raiseRuntimeError("'" + visibleText(line) + "' is too large for a number");
}

std::int16_t readIntegerOperand(Machine& machine) { return roundOrRaise(readOperand(machine)); }

Rect readRectOperands(Machine& machine) {
  Rect rect{};
  // Separate statements fix the order of the reads, since every read consumes a line; as arguments
  // of one call their order would be unspecified.
  rect.x1 = readIntegerOperand(machine);
  rect.y1 = readIntegerOperand(machine);
  rect.x2 = readIntegerOperand(machine);
  rect.y2 = readIntegerOperand(machine);
  return rect;
}

std::string nameOperand(Machine& machine, std::size_t line) {
  const ProgramText& program = machine.current().programText;
  const OperandWord word = program.facts(line).word;
  if (isTextVariable(word)) return textVariable(machine, word);
  return std::string(program.upperLine(line));
}

std::size_t cellIndex(float value) {
  const std::int16_t index = roundOrRaise(value);
  // The check follows the rounding: 1000.5 rounds to the even 1000 and passes, while 1000.6
  // becomes 1001 and fails.
  if (index < 0 || index > LAST_CELL) raiseNoDataCell(index);
  return std::size_t(index);
}

}  // namespace kemt

namespace kemt {

void jumpToLabel(Machine& machine, std::size_t labelLine, std::size_t from) {
  Slot& slot = machine.current();
  const std::size_t target = slot.programText.findLabel(labelLine, from);
  if (target == ProgramText::NOT_FOUND) {
    slot.nextLine = slot.programText.lineCount();
    raiseLabelNotFound(slot.programText, labelLine, from);
  }
  // For a label on the last line, nextLine becomes lineCount().
  slot.nextLine = target + 1;
}

void skipToEndIf(Machine& machine) {
  Slot& slot = machine.current();
  const std::size_t from = slot.nextLine;
  const std::size_t target = slot.programText.findEndIf(from);
  if (target == ProgramText::NOT_FOUND) {
    slot.nextLine = slot.programText.lineCount();
    raiseNoEndIf(from);
  }
  slot.nextLine = target + 1;
}

}  // namespace kemt
