#include "kernel/loader.h"

#include "kernel/errors.h"
#include "kernel/base/error_texts.h"
#include "lang/dispatch.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr int PROGRAM_FILE = 1;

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
  const ProgramText& program = machine.current().programText;
  const OperandWord word = program.facts(line).word;
  const std::string name =
      isTextVariable(word) ? textVariable(machine, word) : std::string(program.upperLine(line));
  machine.errorContext.set(error_text::KEXEXEC, name);
  if (name.empty() || slot == 0) {
    // Nothing to load, or every slot taken: the step ends without a word.
    step.ended = true;
    return;
  }
  DosFiles& files = machine.pc.files;
  files.close(PROGRAM_FILE);
  if (!files.open(PROGRAM_FILE, name, FileMode::Input)) raiseRuntimeError();
  if (files.length(PROGRAM_FILE).value_or(0) > std::int64_t(MAX_PROGRAM_BYTES)) {
    smallError(machine,
               " Small error 00:00: Can't execute program! Reason: file > 7000K!    ",
               " Hit any key to continue normal interpreter operation!              ");
    step.ended = true;
    return;
  }
  Slot& target = machine.slots[std::size_t(slot)];
  target.nextLine = 0;
  machine.setRunning(slot, true);
  target.programText = ProgramText();
  target.fileName = name;
  loadProgramFile(machine, PROGRAM_FILE, slot);
  files.close(PROGRAM_FILE);
  machine.commandHandled = true;
}

void commandClose(Machine& machine, Step& step) {
  closeSlot(machine, machine.curSlot);
  machine.commandHandled = true;
  step.ended = true;
}

}  // namespace

void loadProgramFile(Machine& machine, int fileNumber, int slot) {
  DosFiles& files = machine.pc.files;
  std::string text;
  do {
    const auto line = files.readLine(fileNumber);
    if (!line) raiseRuntimeError();  // input past end of file
    text += *line;
    text += ProgramText::LINE_END;
  } while (!files.atEnd(fileNumber));
  machine.slots[std::size_t(slot)].programText = ProgramText(std::move(text));
}

void closeSlot(Machine& machine, int slot) {
  Slot& closed = machine.slots[std::size_t(slot)];
  closed.nextLine = 0;
  closed.programText = ProgramText();
  closed.windowFixed = false;
  closed.winX1 = closed.winY1 = closed.winX2 = closed.winY2 = 0;
  machine.setRunning(slot, false);
  closed.fileName.clear();
  machine.repairFlag = true;
  closed.numbers = {};
  closed.texts = {};
}

void killSlot(Machine& machine, int slot) {
  constexpr std::int16_t OFF_SCREEN = -20;
  machine.pc.files.close(slot);
  Slot& killed = machine.slots[std::size_t(slot)];
  killed.winX1 = killed.winY1 = killed.winX2 = killed.winY2 = OFF_SCREEN;
  killed.nextLine = 0;
  killed.programText = ProgramText();
  killed.fileName.clear();
  machine.setRunning(slot, false);
  killed.numbers = {};
  killed.texts = {};
  machine.repairFlag = true;
}

void registerProgramCommands(HandlerTable& table) {
  table[std::size_t(CommandId::KexExec)] = commandKexExec;
  table[std::size_t(CommandId::Close)] = commandClose;
}

}  // namespace kemt
