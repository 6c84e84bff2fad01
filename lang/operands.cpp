/*
 * Turns the operand lines of the running program into integers, rectangles, names and cell
 * indexes, and moves its next line for jumps and skips. Integers come through roundOrRaise and so
 * share its range error; a jump or skip leaves nextLine just after the line it finds, where
 * execution resumes.
 */
#include "lang/operands.h"

#include <cmath>

#include "lang/syntax/numbers.h"

namespace kemt {

std::int16_t roundOrRaise(float value) {
  const auto rounded = roundToInteger(value);
  if (!rounded) raiseRuntimeError();
  return *rounded;
}

std::int16_t readIntegerOperand(Machine& machine) { return roundOrRaise(readOperand(machine)); }

Rect readRectOperands(Machine& machine) {
  Rect rect{};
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
  if (index < 0 || index > LAST_CELL) raiseRuntimeError();
  return std::size_t(index);
}

}  // namespace kemt

namespace kemt {

void jumpToLabel(Machine& machine, std::size_t labelLine, std::size_t from) {
  Slot& slot = machine.current();
  const std::size_t target = slot.programText.findLabel(labelLine, from);
  if (target == ProgramText::NOT_FOUND) {
    // The position goes to the end of the text before the error is raised, as if the search had
    // read every line. A label found on index 7 would give 8.
    slot.nextLine = slot.programText.lineCount();
    raiseRuntimeError();
  }
  slot.nextLine = target + 1;
}

void skipToEndIf(Machine& machine) {
  Slot& slot = machine.current();
  const std::size_t target = slot.programText.findEndIf(slot.nextLine);
  if (target == ProgramText::NOT_FOUND) {
    slot.nextLine = slot.programText.lineCount();
    raiseRuntimeError();
  }
  slot.nextLine = target + 1;
}

}  // namespace kemt
