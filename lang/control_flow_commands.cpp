// Jumps, conditions, the key table, the end of the interpreter, block lines
// and the switch of the unknown-command capture.
#include "lang/commands.h"

#include "kernel/base/waits.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr double KEY_WAIT_SECONDS = 0.1;

void commandGoto(Machine& machine, Step&) {
  const std::size_t label = readLineIndex(machine);
  // The search starts at the top, so the first equal line wins, whatever it is.
  jumpToLabel(machine, label, 0);
}

// The text an IF=THEN operand compares: a text variable's value as stored,
// otherwise the operand upper-cased.
std::string_view comparedText(Machine& machine, std::size_t line) {
  const LineFacts& facts = machine.current().programText.facts(line);
  if (isTextVariable(facts.word)) return textVariable(machine, facts.word);
  return machine.current().programText.upperLine(line);
}

void commandIfEqual(Machine& machine, Step&) {
  const std::size_t left = readLineIndex(machine);
  const std::size_t right = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  const LineFacts& leftFacts = program.facts(left);
  const LineFacts& rightFacts = program.facts(right);
  // The right operand is rounded for every comparison, even a text comparison.
  const float rightValue = rightFacts.word == OperandWord::SetCol ? float(machine.drawing.currentColour)
                                                                  : valueOf(machine, rightFacts);
  const std::int16_t rightInteger = roundOrRaise(rightValue);
  bool holds = isNumberVariable(leftFacts.word) &&
               numberVariable(machine, leftFacts.word) == float(rightInteger);
  holds = holds || comparedText(machine, left) == comparedText(machine, right);
  if (!holds) skipToEndIf(machine);
}

void commandIfGreater(Machine& machine, Step&) {
  const auto [left, right] = readOperands<2>(machine);
  if (!(left > right)) skipToEndIf(machine);
}

void commandKeyWait(Machine& machine, Step&) {
  Clock& clock = machine.pc.clock;
  const std::string key = waitForKeyUntil(machine, clock.steadySeconds() + KEY_WAIT_SECONDS);
  for (;;) {
    const std::size_t line = readLineIndex(machine);
    const ProgramText& program = machine.current().programText;
    if (program.line(line) == key) break;
    if (program.facts(line).word == OperandWord::EndKeyWait) {
      return;
    }
  }
  const std::size_t label = readLineIndex(machine);
  machine.current().lineCounter = 0;
  // Forward only: from the line after the label line on.
  jumpToLabel(machine, label, label + 1);
}

void commandEnd(Machine&, Step&) { throw Halt{EndReason::End}; }

void commandBlockOn(Machine&, Step& step) {
  step.blockMode = true;
}

void commandBlockOff(Machine&, Step& step) {
  step.blockMode = false;
}

void commandEnableCapture(Machine& machine, Step&) {
  machine.unknownCommandMode = true;
}

void commandDisableCapture(Machine& machine, Step&) {
  machine.unknownCommandMode = false;
}

}  // namespace

constexpr CommandEntry CONTROL_FLOW_ENTRIES[] = {
    {CommandId::Goto, commandGoto},
    {CommandId::IfEqualThen, commandIfEqual},
    {CommandId::IfGreaterThen, commandIfGreater},
    {CommandId::KeyWait, commandKeyWait},
    {CommandId::End, commandEnd},
    {CommandId::BlockOn, commandBlockOn},
    {CommandId::BlockOff, commandBlockOff},
    {CommandId::EnUnkCom, commandEnableCapture},
    {CommandId::DisUnkCom, commandDisableCapture},
};

constinit const CommandTable CONTROL_FLOW_COMMANDS{CONTROL_FLOW_ENTRIES};

}  // namespace kemt
