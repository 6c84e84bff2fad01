// The commands of the library's text cursor: placing it and printing a line.
// They work on the text screen of whatever mode is shown and leave the
// mouse pointer alone.
#include "lang/dispatch.h"
#include "lang/operands.h"

namespace kemt {
namespace {

void commandLocate(Machine& machine, Step&) {
  readTextOperand(machine);  // a line that is read and not used
  const std::int16_t row = readIntegerOperand(machine);
  const std::int16_t column = readIntegerOperand(machine);
  if (!machine.pc.video.locate(row, column)) raiseRuntimeError();
  machine.commandHandled = true;
}

void commandAsciiText(Machine& machine, Step&) {
  const std::string_view text = readTextOperand(machine);
  machine.pc.video.write(text);
  machine.pc.video.newLine();
  machine.commandHandled = true;
}

}  // namespace

void registerTextCursorCommands(HandlerTable& table) {
  table[std::size_t(CommandId::Locate)] = commandLocate;
  table[std::size_t(CommandId::AsciiText)] = commandAsciiText;
}

}  // namespace kemt
