#pragma once
// The file names and patterns that commands read: a line that names a text
// variable stands for the variable's text, as stored; any other line is
// taken in upper case.
#include <cstddef>
#include <string>

#include "lang/operands.h"

namespace kemt {

inline std::string nameOperand(Machine& machine, std::size_t line) {
  const ProgramText& program = machine.current().programText;
  const OperandWord word = program.facts(line).word;
  if (isTextVariable(word)) return textVariable(machine, word);
  return std::string(program.upperLine(line));
}

}  // namespace kemt
