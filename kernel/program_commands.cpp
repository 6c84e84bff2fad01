// The commands that start a further program ("KEXEXEC") and end the executing one ("CLOSE").
#include "kernel/commands.h"

#include "kernel/base/error_texts.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/file_numbers.h"
#include "kernel/base/small_error.h"
#include "kernel/loader.h"
#include "lang/operands.h"

namespace kemt {
namespace {

// The next slot whose program is not running, searching on from where the
// step's last search stopped and wrapping from 20 to 1; 0 when all are taken.
int findFreeSlot(Machine& machine, Step& step) {
  for (int tried = 0; tried < MAX_SLOTS; ++tried) {
    step.freeSlotSearch = step.freeSlotSearch >= MAX_SLOTS ? 1 : step.freeSlotSearch + 1;
    if (!machine.slots[std::size_t(step.freeSlotSearch)].running) return step.freeSlotSearch;
  }
  return 0;
}

void commandKexExec(Machine& machine, Step& step) {
  const int slot = findFreeSlot(machine, step);
  const std::size_t line = readLineIndex(machine);
  const std::string name = nameOperand(machine, line);
  machine.errorContext.set(error_text::KEXEXEC, name);
  if (name.empty() || slot == 0) {
    // Nothing to load, or every slot taken: the step ends without a word.
    step.ended = true;
    return;
  }
  DosFiles& files = machine.pc.files;
  files.close(file_number::PROGRAM);
  openOrRaise(machine.pc, file_number::PROGRAM, name, FileMode::Input);
  if (files.length(file_number::PROGRAM).value_or(0) > std::int64_t(MAX_PROGRAM_BYTES)) {
    smallError(machine,
               " Small error 00:00: Can't execute program! Reason: file > 7000K!    ",
               " Hit any key to continue normal interpreter operation!              ");
    step.ended = true;
    return;
  }
  Slot& target = machine.slots[std::size_t(slot)];
  target.nextLine = 0;
  machine.setRunning(slot, true);
  machine.errorContext.keepAppendedText();
  target.programText = ProgramText();
  target.fileName = name;
  loadProgramFile(machine, file_number::PROGRAM, slot);
  files.close(file_number::PROGRAM);
}

void commandClose(Machine& machine, Step& step) {
  machine.endProgram(machine.curSlot, ProgramEnd::Closed);
  step.ended = true;
}

}  // namespace

constexpr CommandEntry PROGRAM_ENTRIES[] = {
    {CommandId::KexExec, commandKexExec},
    {CommandId::Close, commandClose},
};

constinit const CommandTable PROGRAM_COMMANDS{PROGRAM_ENTRIES};

}  // namespace kemt
