#include "kernel/fatal_error_screen.h"

#include "kernel/base/machine.h"
#include "kernel/base/waits.h"
#include "lang/syntax/numbers.h"

namespace kemt {

void fatalErrorScreen(Machine& machine) {
  VideoAdapter& display = machine.pc.video;
  const Slot& slot = machine.current();
  const std::string context = machine.errorContext.text();
  const auto printRow = [&display](std::string_view text) {
    display.write(text);
    display.newLine();
  };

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

  machine.pc.report("fatal error in program " + std::to_string(machine.curSlot) + " (" +
                    (slot.fileName.empty() ? "no file" : slot.fileName) + "), line " +
                    std::to_string(slot.lineCounter) + ": " + context);
  try {
    waitForKey(machine);
  } catch (const Halt&) {
    // Running out of input or time here ends the run as the key would.
  }
  throw Halt{EndReason::Fatal};
}

}  // namespace kemt
