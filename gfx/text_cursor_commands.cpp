// The commands of the library's text cursor: placing it and printing a line.
// They work on the text screen of whatever mode is shown and leave the
// mouse pointer alone.
#include "gfx/commands.h"

#include "lang/operands.h"

namespace kemt {
namespace {

void commandLocate(Machine& machine, Step&) {
  readTextOperand(machine);  // a line that is read and not used
  const std::int16_t row = readIntegerOperand(machine);
  const std::int16_t column = readIntegerOperand(machine);
  if (!machine.pc.video.locate(row, column)) {
    raiseRuntimeError("row " + std::to_string(row) + ", column " + std::to_string(column) + " is off the text screen");
  }
}

void commandAsciiText(Machine& machine, Step&) {
  const std::string_view text = readTextOperand(machine);
  machine.pc.video.write(text);
  machine.pc.video.newLine();
}

}  // namespace

constexpr CommandEntry TEXT_CURSOR_ENTRIES[] = {
    {CommandId::Locate, commandLocate},
    {CommandId::AsciiText, commandAsciiText},
};

constinit const CommandTable TEXT_CURSOR_COMMANDS{TEXT_CURSOR_ENTRIES};

}  // namespace kemt
