/*
 * Gathers the whole file in a local string first, so a failed read leaves the slot's fields
 * unchanged.
 */
#include "kernel/loader.h"

#include "kernel/base/error_context.h"
#include "kernel/dispatch.h"

namespace kemt {

void loadProgramFile(Machine& machine, int fileNumber, int slot) {
  DosFiles& files = machine.pc.files;
  std::string text;
  do {
    const auto line = files.readLine(fileNumber);
    if (!line) raiseRuntimeError("the program file is empty");  // input past end of file
    text += *line;
    text += ProgramText::LINE_END;
  } while (!files.atEnd(fileNumber));
  Slot& loaded = machine.slots[std::size_t(slot)];
  // Must precede the assignment below: the error context may still borrow a line of the text being
  // replaced.
  machine.errorContext.keepAppendedText();
  loaded.programText = runnableProgramText(std::move(text));
  loaded.sourceFile = files.hostPath(fileNumber);
  loaded.lastCommandLine = 0;
}

}  // namespace kemt
