// The variable commands: assignment, copying, arithmetic, the clock and DELAY.
#include "lang/commands.h"

#include <cmath>

#include "kernel/base/waits.h"
#include "lang/operands.h"
#include "sound/wave_player.h"

namespace kemt {
namespace {

// Takes the next program line as an operand by its load-time facts, so no text is compared while a
// command runs. The line's index goes out through `line`.
const LineFacts& factsOfNextLine(Machine& machine, std::size_t& line) {
  line = readLineIndex(machine);
  return machine.current().programText.facts(line);
}

// The name line comes before the value line. When the name is no variable, the value line is not
// read here at all.
void commandVarIs(Machine& machine, Step&) {
  std::size_t line;
  const OperandWord name = factsOfNextLine(machine, line).word;
  if (isNumberVariable(name)) {
    const float value = readOperand(machine);
    numberVariable(machine, name) = value;
  } else if (isTextVariable(name)) {
    const std::string_view value = readTextOperand(machine);
    textVariable(machine, name).assign(value);
  }
}

// Destination first, then source; both lines are taken before either is judged. Text and numbers
// do not mix: such a pair stores nothing. A number passes through a 16-bit integer, so the copy
// carries no fraction.
void commandVarIsVar(Machine& machine, Step&) {
  std::size_t line;
  const OperandWord destination = factsOfNextLine(machine, line).word;
  const OperandWord source = factsOfNextLine(machine, line).word;
  if (isNumberVariable(source) || source == OperandWord::SetCol) {
    const std::int16_t value = isNumberVariable(source)
                                   ? roundOrRaise(numberVariable(machine, source))
                                   : machine.drawing.currentColour;
    // The source has been rounded by now even if the destination turns out to be no number
    // variable.
    if (isNumberVariable(destination)) numberVariable(machine, destination) = value;
  } else if (isTextVariable(source) && isTextVariable(destination)) {
    textVariable(machine, destination) = textVariable(machine, source);
  }
}

void commandCalc(Machine& machine, Step&) {
  Slot& slot = machine.current();
  const std::size_t first = takeLines(slot, 3);
  // `first` indexes the program right below, so control must not come back from this call.
  if (first == ProgramText::NOT_FOUND) readPastTheEnd(machine);
  const ProgramText& program = slot.programText;
  const LineFacts& left = program.facts(first);
  const CalcOperator op = program.facts(first + 1).calcOperator;
  const LineFacts& right = program.facts(first + 2);
  const float leftValue = valueOf(slot, left);
  const float rightValue = valueOf(slot, right);
  // With no known operator the previous result stands and is still stored below: after a result of
  // 12, such a line sets its variable to 12.
  float result = machine.calcResult;
  switch (op) {
    case CalcOperator::Add:
      result = checkedResult(leftValue + rightValue);
      break;
    case CalcOperator::Subtract:
      result = checkedResult(leftValue - rightValue);
      break;
    case CalcOperator::Multiply:
      result = checkedResult(leftValue * rightValue);
      break;
    case CalcOperator::Divide:
      // Tested before dividing, as a float division by zero gives an infinity or NaN instead of
      // stopping. Negative zero compares equal and is caught too.
      if (rightValue == 0) raiseRuntimeError();  // division by zero
      result = checkedResult(leftValue / rightValue);
      break;
    case CalcOperator::None:
      break;
  }
  machine.calcResult = result;
  // The left variable wins. Var1 = 6 divided by Var2 = 4 leaves 1.5 in Var1 and 4 in Var2; the
  // constant 6 divided by Var2 puts 1.5 in Var2. With two constants only calcResult changes.
  if (isNumberVariable(left.word)) {
    slot.numbers[std::size_t(numberVariableIndex(left.word))] = result;
  } else if (isNumberVariable(right.word)) {
    slot.numbers[std::size_t(numberVariableIndex(right.word))] = result;
  }
}

// Here the value line precedes the name line, the reverse of commandVarIs.
void commandMakeInt(Machine& machine, Step&) {
  const std::int16_t value = readIntegerOperand(machine);
  std::size_t line;
  const OperandWord name = factsOfNextLine(machine, line).word;
  if (isNumberVariable(name)) numberVariable(machine, name) = value;
}

void commandSqr(Machine& machine, Step&) {
  std::size_t line;
  const OperandWord name = factsOfNextLine(machine, line).word;
  if (isNumberVariable(name)) {
    float& variable = numberVariable(machine, name);
    if (variable < 0) raiseRuntimeError();  // invalid operation
    variable = std::sqrt(variable);
  }
}

void commandGetTime(Machine& machine, Step&) {
  ++machine.outsideReads;
  machine.current().texts[0] = machine.pc.clock.timeText();
}

void commandGetDate(Machine& machine, Step&) {
  ++machine.outsideReads;
  machine.current().texts[0] = machine.pc.clock.dateText();
}

// The answer goes to the first number variable and moves in BIOS ticks of about 0.055 s: one
// second after midnight it reads 18 ticks, about 0.989. It falls back to 0 at midnight.
void commandSeconds(Machine& machine, Step&) {
  ++machine.outsideReads;
  machine.current().numbers[0] = machine.pc.clock.timeOfDaySeconds();
}

void commandDelay(Machine& machine, Step&) {
  const float seconds = readOperand(machine);
  // Measured on the steady scale, so a delay across midnight lasts its length.
  const double limit = machine.pc.clock.steadySeconds() + double(seconds);
  waitUntilSteady(machine, limit, [&] { return soundStepPass(machine); });
}

}  // namespace

constexpr CommandEntry VARIABLE_ENTRIES[] = {
    {CommandId::VarIs, commandVarIs},
    {CommandId::VarIsVar, commandVarIsVar},
    {CommandId::Calc, commandCalc},
    {CommandId::MakeInt, commandMakeInt},
    {CommandId::Sqr, commandSqr},
    {CommandId::GetTime, commandGetTime},
    {CommandId::GetDate, commandGetDate},
    {CommandId::Seconds, commandSeconds},
    {CommandId::Delay, commandDelay},
};

// constinit makes the compiler reject a table that would need building at run time, so it is ready
// before any dynamic initialisation.
constinit const CommandTable VARIABLE_COMMANDS{VARIABLE_ENTRIES};

}  // namespace kemt
