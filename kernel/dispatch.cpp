#include "kernel/dispatch.h"

#include <array>

#include "gfx/commands.h"
#include "gui/commands.h"
#include "kernel/base/machine.h"
#include "kernel/commands.h"
#include "lang/commands.h"
#include "lang/operands.h"
#include "lang/syntax/numbers.h"
#include "sound/commands.h"

namespace kemt {
namespace {

// Every command the system serves, table by table; a keyword that no table
// names stays an unknown line.
const CommandTable* const COMMAND_TABLES[] = {
    &CONTROL_FLOW_COMMANDS, &VARIABLE_COMMANDS, &DATA_CELL_COMMANDS, &FILE_COMMANDS,
    &DRAWING_COMMANDS,      &FONT_COMMANDS,     &TEXT_CURSOR_COMMANDS, &BITMAP_COMMANDS,
    &MOUSE_COMMANDS,        &WINDOW_COMMANDS,   &WIDGET_COMMANDS,    &CURSOR_FIELD_COMMANDS,
    &PROGRAM_COMMANDS,
    &CLIP_COMMANDS,
    &MUSIC_COMMANDS,
    &WAVE_COMMANDS,
};

HandlerTable handlersById() {
  HandlerTable byId{};
  for (const CommandTable* commands : COMMAND_TABLES) {
    for (const CommandEntry& entry : *commands) byId[std::size_t(entry.id)] = entry.handler;
  }
  return byId;
}


// Runs the line's handler, if its keyword has one; true when the command
// handled the line, which every handler that returns has done.
bool runHandler(Machine& machine, Step& step, CommandId id) {
  const CommandHandler handler = COMMAND_HANDLERS[std::size_t(id)];
  if (handler == nullptr) return false;
  handler(machine, step);
  return true;
}

constexpr int MAX_CAPTURED_LINES = LAST_CELL - 1;  // cells 2 to 1000

// Cuts the command text before its first apostrophe; the count is what
// follows the last apostrophe.
struct CutCommand {
  std::string_view text;
  int capturedLines = 0;
};

CutCommand cutAtApostrophe(std::string_view upperText) {
  CutCommand cut{upperText, 0};
  for (std::size_t at = upperText.find('\''); at != std::string_view::npos;
       at = upperText.find('\'', at + 1)) {
    const auto count = parseNumber(upperText.substr(at + 1));
    if (!count) raiseRuntimeError("the count after the apostrophe is too large for a number");
    cut.capturedLines = roundOrRaise(*count);
  }
  cut.text = upperText.substr(0, upperText.find('\''));
  return cut;
}

void capture(Machine& machine, std::string_view commandText, int lines) {
  if (lines > MAX_CAPTURED_LINES) {
    raiseRuntimeError("a capture of " + std::to_string(lines) + " lines: the cells hold at most " +
                      std::to_string(MAX_CAPTURED_LINES));
  }
  machine.dataCells.strRamCells[1].assign(commandText);
  for (int i = 1; i <= lines; ++i) {
    machine.dataCells.strRamCells[std::size_t(i) + 1].assign(readTextOperand(machine));
  }
}

}  // namespace

// Built before main from tables that are constant from the start, so the
// lookup before every command tests no guard.
const HandlerTable COMMAND_HANDLERS = handlersById();

ProgramText runnableProgramText(std::string text) {
  ProgramText program(std::move(text));
  program.bindHandlers(COMMAND_HANDLERS);
  return program;
}

void executeCapturingCommand(Machine& machine, Step& step, std::size_t line) {
  const ProgramText& program = machine.current().programText;
  const CutCommand cut = cutAtApostrophe(program.upperLine(line));
  const bool handled = runHandler(machine, step, lookupCommand(cut.text));
  if (step.ended) return;
  if (machine.unknownCommandMode && !handled && !cut.text.empty()) {
    capture(machine, cut.text, cut.capturedLines);
  }
}

}  // namespace kemt
