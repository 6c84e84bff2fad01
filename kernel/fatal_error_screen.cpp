#include "kernel/fatal_error_screen.h"

#include "kernel/base/machine.h"
#include "kernel/base/waits.h"
#include "lang/syntax/numbers.h"

namespace kemt {
namespace {

// "FILE:LINE: " for the command the slot fetched last, so that an editor can
// jump there; "kemt: " when the error came before any command of a file.
std::string sourcePlaceOf(const Slot& slot) {
  if (slot.fileName.empty() || slot.sourceFile.empty() || slot.lastCommandLine == 0) return "kemt: ";
  return slot.sourceFile.string() + ":" + std::to_string(slot.lastCommandLine) + ": ";
}

}  // namespace

void fatalErrorScreen(Machine& machine, std::string_view reason) {
  VideoAdapter& display = machine.pc.video;
  const Slot& slot = machine.current();
  const std::string context = machine.errorContext.text();
  const auto printRow = [&display](std::string_view text) {
    display.write(text);
    display.newLine();
  };

  machine.errorReason = reason;
  machine.pc.selectTextMode();
  display.setForeground(VideoAdapter::DEFAULT_FOREGROUND);
  printRow("    Kemtograph:  F A T A L  E R R O R ");
  printRow("");
  printRow(" at program: no." + formatInteger(machine.curSlot) + "   filename: " + slot.fileName);
  printRow(" in line: " + formatInteger(slot.lineCounter) + " ");
  display.setForeground(15);
  printRow("");
  printRow("");
  printRow("ERROR: " + context);
  printRow("");
  printRow("");
  printRow(" Hit any key...");

  // The terminal's line names the task manager where it held the screen, and
  // leaves out the blanks that end some of the fixed texts.
  const std::string program = machine.taskManagerShown ? "the task manager"
                              : slot.fileName.empty()  ? "no file"
                                                       : slot.fileName;
  const std::string_view trimmedContext(context.data(), context.find_last_not_of(' ') + 1);
  machine.pc.report((machine.taskManagerShown ? std::string("kemt: ") : sourcePlaceOf(slot)) + "fatal error in program " +
                    std::to_string(machine.curSlot) + " (" + program + "), line counter " +
                    std::to_string(slot.lineCounter) + ": " + std::string(trimmedContext) +
                    (reason.empty() ? std::string() : " (" + std::string(reason) + ")"));
  try {
    waitForKey(machine);
  } catch (const Halt&) {
    // Running out of input or time here ends the run as the key would.
  }
  throw Halt{EndReason::Fatal};
}

}  // namespace kemt
