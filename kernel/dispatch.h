#pragma once
// Running one command line: matching its keyword, calling the command, and
// the capture of unknown lines into the data cells.
#include <array>
#include <cstddef>

#include "kernel/base/command_table.h"
#include "kernel/base/machine.h"

namespace kemt {

// The handler of every command the system serves, by its id; empty for the
// ids no command serves, which leave their lines unknown.
using HandlerTable = std::array<CommandHandler, std::size_t(CommandId::Count)>;
extern const HandlerTable COMMAND_HANDLERS;

// Runs the command of a fetched line while the capture of unknown lines is
// on: apostrophe processing, the keyword's command, and the capture of a
// line no command handled.
void executeCapturingCommand(Machine& machine, Step& step, std::size_t line);

// Runs the command of a fetched line of the executing program, in `slot`. Inline: it
// runs before every command, and a line's command was found when the
// program was loaded.
inline void executeCommand(Machine& machine, const Slot& slot, Step& step, std::size_t line) {
  if (machine.unknownCommandMode) [[unlikely]] {
    executeCapturingCommand(machine, step, line);
    return;
  }
  if (const CommandHandler handler = slot.programText.handler(line)) handler(machine, step);
}

// A program's text with the handler of each line's command bound, ready to run.
ProgramText runnableProgramText(std::string text);

}  // namespace kemt
