#pragma once
// What the language sees in a line before any command reads it: the command
// it names, the operand word it is (a variable name or "SETCOL"), and the
// number it reads as. Worked out once per line when a program is loaded,
// so that running a command never converts or compares text again.
#include <cstdint>
#include <string_view>

#include "lang/syntax/keywords.h"

namespace kemt {

enum class OperandWord : std::uint8_t {
  None,
  Var1, Var2, Var3, Var4,  // number variables
  Var5, Var6, Var7,        // text variables
  SetCol,
  EndIf,
  EndKeyWait,
  Repair,  // the line a program's repair section follows
};

constexpr bool isNumberVariable(OperandWord word) {
  return word >= OperandWord::Var1 && word <= OperandWord::Var4;
}
constexpr bool isTextVariable(OperandWord word) {
  return word >= OperandWord::Var5 && word <= OperandWord::Var7;
}
constexpr int numberVariableIndex(OperandWord word) {
  return int(word) - int(OperandWord::Var1);
}
constexpr int textVariableIndex(OperandWord word) {
  return int(word) - int(OperandWord::Var5);
}

// The arithmetic a line names as the operator of "CALC"; any other text
// computes nothing.
enum class CalcOperator : std::uint8_t { None, Add, Subtract, Multiply, Divide };

struct LineFacts {
  CommandId command = CommandId::Unknown;
  OperandWord word = OperandWord::None;
  CalcOperator calcOperator = CalcOperator::None;
  bool numberOverflows = false;  // the number does not fit a float: an error where it is used
  float number = 0;
};

// The facts of a line from its upper-cased text.
LineFacts lineFactsOf(std::string_view upperLine);

// The word an upper-cased line names.
OperandWord operandWordOf(std::string_view upperLine);

}  // namespace kemt
