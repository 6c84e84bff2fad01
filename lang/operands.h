#pragma once
// Reading a command's operand lines from the executing program, and the
// number rules that turn operands into values. A missing line, an
// overflowing number or an integer out of range is a run-time error.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/base/machine.h"
#include "kernel/base/rect.h"

namespace kemt {

// A numeric operand rounded to a 16-bit integer.
std::int16_t readIntegerOperand(Machine& machine);
// Four integer operands, x1, y1, x2 and y2, as most drawing and window commands take them.
Rect readRectOperands(Machine& machine);

// Rounds to a 16-bit integer, halves to even; out of range is a run-time error.
std::int16_t roundOrRaise(float value);
// A number as a reason shows it: "40000", "-1.5".
std::string shownNumber(float value);
// A float result of arithmetic; infinity or not-a-number is a run-time error.
inline float checkedResult(float value) {
  if (!std::isfinite(value)) raiseRuntimeError("the result is too large for a number");
  return value;
}
// The run-time errors of the operand reads, with their reasons; out of line,
// as they are rare and the reads are not.
[[noreturn, gnu::cold]] void raiseTextEnded();
[[noreturn, gnu::cold]] void raiseNumberTooLarge(std::string_view line);

// The executing program's variables.
inline float& numberVariable(Machine& machine, OperandWord word) {
  return machine.current().numbers[std::size_t(numberVariableIndex(word))];
}
inline std::string& textVariable(Machine& machine, OperandWord word) {
  return machine.current().texts[std::size_t(textVariableIndex(word))];
}

// The operand reads run several times per command, so they are inline.

// Reads the next line of the executing program and moves past it; returns
// its index in the program text. Past the end of the text it raises a run-time error.
inline std::size_t readLineIndex(Machine& machine) {
  Slot& slot = machine.current();
  if (slot.atEnd()) raiseTextEnded();
  return slot.nextLine++;
}

// The next line as written.
inline std::string_view readTextOperand(Machine& machine) {
  const std::size_t line = readLineIndex(machine);
  return machine.current().programText.line(line);
}

// The value a line's text reads as (the number only, no variable).
inline float numberOf(const LineFacts& facts) {
  if (facts.numberOverflows) raiseRuntimeError("an operand is too large for a number");
  return facts.number;
}

// The number variable's value for VAR1 to VAR4, otherwise the number the line reads as.
inline float valueOf(const Slot& slot, const LineFacts& facts) {
  if (isNumberVariable(facts.word)) return slot.numbers[std::size_t(numberVariableIndex(facts.word))];
  return numberOf(facts);
}
inline float valueOf(Machine& machine, const LineFacts& facts) { return valueOf(machine.current(), facts); }

// Whether readOperand reads a line with these facts without an error.
inline bool readsWithoutError(const LineFacts& facts) {
  return facts.word == OperandWord::SetCol || isNumberVariable(facts.word) || !facts.numberOverflows;
}

// The value of a line of `slot`'s program that readsWithoutError, as readOperand reads it.
inline float operandValue(const Machine& machine, const Slot& slot, const LineFacts& facts) {
  if (isNumberVariable(facts.word)) return slot.numbers[std::size_t(numberVariableIndex(facts.word))];
  if (facts.word == OperandWord::SetCol) return float(machine.drawing.currentColour);
  return facts.number;
}

// The next line as a number: a number variable's value for VAR1 to VAR4, the
// drawing colour for SETCOL, otherwise the number the line reads as. Counts
// the line in lineCounter.
inline float readOperand(Machine& machine) {
  const std::size_t line = readLineIndex(machine);
  Slot& slot = machine.current();
  const LineFacts& facts = slot.programText.facts(line);
  if (!readsWithoutError(facts)) raiseNumberTooLarge(slot.programText.line(line));
  const float value = operandValue(machine, slot, facts);
  ++slot.lineCounter;
  return value;
}

// Reading several operands at once. A command whose operand lines are all
// there and none of which can fail takes them in one move, which is faster;
// otherwise it reads them one by one, so that an error leaves the program
// at the line where reading one by one stops.

// Moves the executing program past its next `count` lines and returns the
// first of them; NOT_FOUND, moving nowhere, when fewer lines remain.
inline std::size_t takeLines(Slot& slot, std::size_t count) {
  const std::size_t first = slot.nextLine;
  if (first + count > slot.programText.lineCount()) return ProgramText::NOT_FOUND;
  slot.nextLine = first + count;
  return first;
}

// Reads the executing program's lines one by one until it runs past the
// end, which raises the error there: for a command that found fewer lines
// left than it takes.
[[noreturn]] inline void readPastTheEnd(Machine& machine) {
  for (;;) readLineIndex(machine);
}

// The next `N` lines as readOperand reads them, one after the other; when
// one of them is missing or fails, as many are read as readOperand reads
// before it raises its error.
template <std::size_t N>
std::array<float, N> readOperands(Machine& machine) {
  std::array<float, N> values;
  Slot& slot = machine.current();
  const std::size_t first = slot.nextLine;
  if (first + N <= slot.programText.lineCount()) [[likely]] {
    bool clean = true;
    for (std::size_t index = 0; index < N; ++index) clean &= readsWithoutError(slot.programText.facts(first + index));
    if (clean) [[likely]] {
      for (std::size_t index = 0; index < N; ++index) {
        values[index] = operandValue(machine, slot, slot.programText.facts(first + index));
      }
      slot.nextLine = first + N;
      slot.lineCounter += std::int64_t(N);
      return values;
    }
  }
  for (float& value : values) value = readOperand(machine);
  return values;
}

// The file name or pattern a line names: a text variable's text as stored,
// any other line in upper case.
std::string nameOperand(Machine& machine, std::size_t line);

// An index of the data cells, checked against its 1001 cells.
std::size_t cellIndex(float value);

}  // namespace kemt

namespace kemt {

// Continues the executing program after the first line at or after `from`
// that equals the upper-cased text of line `labelLine`. No such line: the
// search runs past the end of the text, a run-time error.
void jumpToLabel(Machine& machine, std::size_t labelLine, std::size_t from);
// Continues after the next line that reads ENDIF; none is a run-time error.
void skipToEndIf(Machine& machine);

}  // namespace kemt
