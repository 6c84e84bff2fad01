/*
 * Finds the handler for a command line in one table indexed by CommandId and runs it. With the
 * capture off, the command id stored with the line is enough. With it on, the line is first cut at
 * its apostrophe and looked up again, and a line left unhandled goes into the shared text cells
 * together with the operand lines it announces.
 */
#include "lang/dispatch.h"

#include "lang/syntax/numbers.h"
#include "lang/operands.h"

namespace kemt {
namespace {

// Built on the first call and kept. Ids that no subsystem enters stay null, which is why
// executeCommand tests the handler before calling it.
const HandlerTable& handlers() {
  static const HandlerTable table = [] {
    HandlerTable entries{};
    registerControlFlowCommands(entries);
    registerVariableCommands(entries);
    registerDataCellCommands(entries);
    registerProgramCommands(entries);
    registerTextCursorCommands(entries);
    registerMouseCommands(entries);
    registerDrawingCommands(entries);
    registerFontCommands(entries);
    registerWindowCommands(entries);
    registerWindowManagerCommands(entries);
    registerWidgetCommands(entries);
    registerCursorFieldCommands(entries);
    registerFileCommands(entries);
    registerBitmapCommands(entries);
    return entries;
  }();
  return table;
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
    // The text after each apostrophe must parse as a number, or the line is a run-time error.
    // "BOX'3" gives the text BOX and 3 lines; without an apostrophe the whole text stays and the
    // count is 0.
    const auto count = parseNumber(upperText.substr(at + 1));
    if (!count) raiseRuntimeError();
    cut.capturedLines = roundOrRaise(*count);
  }
  cut.text = upperText.substr(0, upperText.find('\''));
  return cut;
}

void capture(Machine& machine, std::string_view commandText, int lines) {
  // Checked before the first write, so an excessive count leaves the cells untouched. A count of 2
  // fills cell 1 with the command and cells 2 and 3 with its operands; a negative count stores the
  // command alone.
  if (lines > MAX_CAPTURED_LINES) raiseRuntimeError();
  machine.dataCells.strRamCells[1].assign(commandText);
  for (int i = 1; i <= lines; ++i) {
    machine.dataCells.strRamCells[std::size_t(i) + 1].assign(readTextOperand(machine));
  }
}

}  // namespace

void executeCommand(Machine& machine, Step& step, std::size_t line) {
  const ProgramText& program = machine.current().programText;
  if (!machine.unknownCommandMode) {
    if (const CommandHandler handler = handlers()[std::size_t(program.facts(line).command)]) {
      handler(machine, step);
    }
    return;
  }
  const CutCommand cut = cutAtApostrophe(program.upperLine(line));
  if (const CommandHandler handler = handlers()[std::size_t(lookupCommand(cut.text))]) {
    handler(machine, step);
  }
  if (step.ended) return;
  // The mode is tested again because the handler may have just switched it off, as
  // commandDisableCapture does; that line must not be captured itself.
  if (machine.unknownCommandMode && !machine.commandHandled && !cut.text.empty()) {
    capture(machine, cut.text, cut.capturedLines);
  }
}

}  // namespace kemt
