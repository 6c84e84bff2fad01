/*
 * Reads one upper-cased line in several independent ways, so a single line can carry more than one
 * fact. Nothing here is an error yet.
 */
#include "lang/syntax/operand_words.h"

#include "lang/syntax/numbers.h"

namespace kemt {

OperandWord operandWordOf(std::string_view upperLine) {
  // Only an exact match counts: "VAR1 " with a trailing blank gives None.
  static constexpr std::pair<std::string_view, OperandWord> WORDS[] = {
      {"VAR1", OperandWord::Var1},     {"VAR2", OperandWord::Var2},
      {"VAR3", OperandWord::Var3},     {"VAR4", OperandWord::Var4},
      {"VAR5", OperandWord::Var5},     {"VAR6", OperandWord::Var6},
      {"VAR7", OperandWord::Var7},     {"SETCOL", OperandWord::SetCol},
      {"ENDIF", OperandWord::EndIf},   {"ENDKEYWAIT", OperandWord::EndKeyWait},
      {"REPAIR", OperandWord::Repair},
  };
  for (const auto& [text, word] : WORDS) {
    if (upperLine == text) return word;
  }
  return OperandWord::None;
}

LineFacts lineFactsOf(std::string_view upperLine) {
  LineFacts facts;
  facts.command = lookupCommand(upperLine);
  facts.word = operandWordOf(upperLine);
  // The operator must be the whole line: "-" gives Subtract, while "-5" gives only the number -5.
  if (upperLine.size() == 1) {
    switch (upperLine[0]) {
      case '+': facts.calcOperator = CalcOperator::Add; break;
      case '-': facts.calcOperator = CalcOperator::Subtract; break;
      case '*': facts.calcOperator = CalcOperator::Multiply; break;
      case '/': facts.calcOperator = CalcOperator::Divide; break;
      default: break;
    }
  }
  // Text without a number still yields 0, so only an overflow reaches the else branch.
  if (const auto number = parseNumber(upperLine)) {
    facts.number = *number;
  } else {
    facts.numberOverflows = true;
  }
  return facts;
}

}  // namespace kemt
