#pragma once
// Running one command line: matching its keyword, calling the command, and
// the capture of unknown lines into the data cells.
#include <array>
#include <cstddef>

#include "kernel/base/machine.h"
#include "lang/syntax/keywords.h"

namespace kemt {

// What lives through one interpreter step and no longer.
struct Step {
  bool blockMode = false;     // between a "+" and a "-" line: the next command runs in this step too
  bool ended = false;         // a command ended the step at once
  int freeSlotSearch = 0;     // where the search for a free slot goes on within this step
};

using CommandHandler = void (*)(Machine&, Step&);
using HandlerTable = std::array<CommandHandler, std::size_t(CommandId::Count)>;

// Runs the command of a fetched line of the executing program: apostrophe
// processing while the capture is on, the keyword's command, and the capture
// of a line no command handled.
void executeCommand(Machine& machine, Step& step, std::size_t line);

// Each subsystem enters the handlers of its commands.
void registerControlFlowCommands(HandlerTable& table);
void registerVariableCommands(HandlerTable& table);
void registerDataCellCommands(HandlerTable& table);
void registerProgramCommands(HandlerTable& table);
void registerTextCursorCommands(HandlerTable& table);
void registerMouseCommands(HandlerTable& table);
void registerDrawingCommands(HandlerTable& table);
void registerFontCommands(HandlerTable& table);
void registerWindowCommands(HandlerTable& table);
void registerWindowManagerCommands(HandlerTable& table);
void registerWidgetCommands(HandlerTable& table);
void registerCursorFieldCommands(HandlerTable& table);
void registerFileCommands(HandlerTable& table);
void registerBitmapCommands(HandlerTable& table);

}  // namespace kemt
