// The commands of the data cells and the port output.
#include "lang/commands.h"

#include "lang/data_cells.h"

#include <cmath>

#include "lang/operands.h"

namespace kemt {
namespace {

constexpr int LAST_PORT = 65535;

// Consumes the line without adding to lineCounter, which readOperand does. The index goes back
// through `line`, so that a caller can also fetch the line's text.
OperandWord wordOfNextLine(Machine& machine, std::size_t& line) {
  line = readLineIndex(machine);
  return machine.current().programText.facts(line).word;
}

void commandToRam(Machine& machine, Step&) {
  const std::size_t index = cellIndex(readOperand(machine));
  // The index line is read and checked first, so a bad index raises its error while the value line
  // is still unread.
  machine.dataCells.ramCells[index] = readOperand(machine);
}

void commandFromRam(Machine& machine, Step&) {
  const std::size_t index = cellIndex(readOperand(machine));
  std::size_t line;
  const OperandWord target = wordOfNextLine(machine, line);
  // The target line is consumed in either case; a target that is no number variable drops the
  // value.
  if (isNumberVariable(target)) numberVariable(machine, target) = machine.dataCells.ramCells[index];
}

void commandToStrRam(Machine& machine, Step&) {
  const std::size_t index = cellIndex(readOperand(machine));
  std::size_t line;
  const OperandWord word = wordOfNextLine(machine, line);
  const std::string_view text = machine.current().programText.line(line);
  std::string& cell = machine.dataCells.strRamCells[index];
  // An empty line stands for texts[0], the entry that commandFromStrRam fills.
  if (text.empty()) {
    cell = machine.current().texts[0];
  } else if (isTextVariable(word)) {
    cell = textVariable(machine, word);
  } else {
    cell.assign(text);
  }
}

void commandFromStrRam(Machine& machine, Step&) {
  const std::size_t index = cellIndex(readOperand(machine));
  std::size_t line;
  const OperandWord target = wordOfNextLine(machine, line);
  const std::string& cell = machine.dataCells.strRamCells[index];
  // texts[0] receives the cell whatever the target line names, even when it names no text
  // variable.
  machine.current().texts[0] = cell;
  if (isTextVariable(target)) textVariable(machine, target) = cell;
}

void commandOut(Machine& machine, Step&) {
  const float portValue = readOperand(machine);
  const std::int16_t value = readIntegerOperand(machine);
  // Ports are addressed 0 to 65535; a number outside is an illegal call.
  const double port = std::nearbyint(double(portValue));
  // The negated test also refuses not-a-number, for which both comparisons are false. Both operand
  // lines are consumed by then.
  if (!(port >= 0 && port <= LAST_PORT)) raiseRuntimeError(shownNumber(portValue) + " is no port: ports are 0 to 65535");
  // Only the low byte goes out: 256 writes 0 and -1 writes 255.
  machine.pc.ports.write(std::uint16_t(port), std::uint8_t(value & 0xFF));
}

}  // namespace

constexpr CommandEntry DATA_CELL_ENTRIES[] = {
    {CommandId::ToRam, commandToRam},
    {CommandId::FromRam, commandFromRam},
    {CommandId::ToStrRam, commandToStrRam},
    {CommandId::FromStrRam, commandFromStrRam},
    {CommandId::Out, commandOut},
};

constinit const CommandTable DATA_CELL_COMMANDS{DATA_CELL_ENTRIES};

}  // namespace kemt
