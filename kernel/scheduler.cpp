#include "kernel/scheduler.h"

#include "gui/window_manager.h"
#include "kernel/base/error_context.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_numbers.h"
#include "kernel/base/waits.h"
#include "kernel/command_trace.h"
#include "kernel/dispatch.h"
#include "kernel/idle.h"
#include "kernel/loader.h"
#include "kernel/task_manager.h"
#include "lang/syntax/numbers.h"
#include "platform/input/keyboard.h"
#include "sound/wave_player.h"

namespace kemt {
namespace {

constexpr double STAT_INTERVAL_SECONDS = 0.5;
constexpr int COUNT_STEP = 2;  // doubled counts over half a second read as commands per second
constexpr double START_DELAY_SECONDS = 3;
constexpr std::string_view ESCAPE_KEY{&key_code::ESCAPE, 1};

// Free memory as the statistics show it; the emulated PC has memory to spare.
constexpr std::int64_t FREE_FAR_MEMORY_BYTES = 393'216;
constexpr std::int64_t FREE_STACK_BYTES = 14'336;

void printStatisticsRow(VideoAdapter& display, int row, std::string_view label, int valueColumn,
                        std::int64_t value) {
  display.locate(row, 55);
  display.write(label);
  display.newLine();
  display.locate(row, valueColumn);
  display.write(formatInteger(value) + " ");
  display.newLine();
}

// With no program to run, a headless machine has nothing left to do; in a
// window the user can still open the task manager with ESC and leave it.
void waitWithoutPrograms(Machine& machine) {
  if (!machine.pc.canWaitForUser()) throw Halt{EndReason::NoProgram};
  if (waitForKey(machine) == ESCAPE_KEY) taskManager(machine);
}

}  // namespace

void restartStatisticsInterval(Machine& machine) {
  Clock& clock = machine.pc.clock;
  machine.lastStatTime = clock.steadySeconds();
  machine.statDueMicros = clock.microsWhenSteadyExceeds(machine.lastStatTime + STAT_INTERVAL_SECONDS);
}

// Out of line: rare, and inlined it would crowd the registers of every step.
[[gnu::noinline]] void statisticsTick(Machine& machine) {
  restartStatisticsInterval(machine);
  machine.programBytes = 0;
  for (int slot = 1; slot <= MAX_SLOTS; ++slot) {
    Slot& counted = machine.slots[std::size_t(slot)];
    machine.programBytes += std::int64_t(counted.programText.byteLength());
    counted.shownCommandRate = counted.commandCount;
    counted.commandCount = 0;
  }
  machine.shownCommandRate = machine.commandCountTotal;
  machine.commandCountTotal = 0;
  if (!machine.showSysInfo) return;
  VideoAdapter& display = machine.pc.video;
  printStatisticsRow(display, 1, " Commands/sec.:          ", 70, machine.shownCommandRate);
  printStatisticsRow(display, 2, " Free RAM:         Bytes ", 67, FREE_FAR_MEMORY_BYTES);
  printStatisticsRow(display, 3, " Stack:                  ", 67, FREE_STACK_BYTES);
  printStatisticsRow(display, 4, " Programs:         Bytes ", 67, machine.programBytes);
}

void interpretStep(Machine& machine, Slot& slot) {
  Step step;
  Pc& pc = machine.pc;
  do {
    soundStep(machine);
    machine.errorContext.set(error_text::END_OF_PROGRAM);
    if (slot.atEnd()) raiseRuntimeError();
    const std::size_t line = slot.nextLine++;
    slot.lastCommandLine = std::int64_t(line) + 1;
    pc.clock.countFetch();
    ++machine.commandsFetched;
    const std::string_view commandText = slot.programText.upperLine(line);
    if (!commandText.empty()) {
      machine.commandCountTotal += COUNT_STEP;
      slot.commandCount += COUNT_STEP;
    }
    if (pc.clock.nowMicros() >= machine.statDueMicros) statisticsTick(machine);
    pc.poll();
    if (pc.keyboard.hasKey()) [[unlikely]] {
      machine.lastKey = pc.keyboard.takeKey();
      // ESC opens the task manager; the fetched line is skipped and the step ends.
      if (machine.lastKey == ESCAPE_KEY) {
        taskManager(machine);
        return;
      }
    } else if (!machine.lastKey.empty()) {
      machine.lastKey.clear();
    }
    // The line lives as long as its program's text, which is kept when it goes.
    machine.errorContext.setBorrowing(error_text::IN_COMMAND, commandText);
    if (machine.trace == nullptr) [[likely]] {
      executeCommand(machine, slot, step, line);
    } else {
      executeTracedCommand(machine, *machine.trace, step, line);
    }
  } while (step.blockMode && !step.ended);
}

void schedulerLoop(Machine& machine) {
  // A clock that follows the host's is a window's: there an idle machine
  // sleeps. A virtual clock jumps over every wait instead.
  startIdleWatch(machine, machine.pc.clock.mode() == ClockMode::Paced ? IdleAction::Sleep
                                                                      : IdleAction::EndWithoutInput);
  int position = 0;  // the slot scheduled last; the round goes on after it
  for (;;) {
    int next = machine.nextRunningSlot(position);
    if (next == 0) {
      waitWithoutPrograms(machine);
      continue;
    }
    // Back at or before the slot scheduled last: every running program had its step.
    if (next <= position) machine.pc.roundEnded();
    // The window manager may have closed programs, the last one too.
    if (windowManagerStep(machine, machine.curSlot)) [[unlikely]] {
      next = machine.nextRunningSlot(position);
      if (next == 0) continue;
    }
    position = next;
    // Stored only when it changes: every command reads it, and reading a
    // value stored just before costs more than comparing it.
    if (machine.curSlot != next) machine.curSlot = next;
    watchForIdle(machine);
    // The slot is passed as the scheduler found it, not read back from curSlot just stored.
    interpretStep(machine, machine.slots[std::size_t(next)]);
  }
}

void runFirstProgram(Machine& machine, const std::string& commandLine) {
  VideoAdapter& display = machine.pc.video;
  if (commandLine.empty()) {
    display.locate(13, 1);
    display.newLine();
    display.write(" You must specify the program to load as a parameter!");
    display.newLine();
    display.write(" example:  MAIN OS.OS");
    display.newLine();
    throw Halt{EndReason::Usage};
  }
  display.locate(13, 1);
  display.write("  3 seconds delay. Hit any key ...");
  display.newLine();
  waitForKeyUntil(machine, machine.pc.clock.steadySeconds() + START_DELAY_SECONDS);
  display.locate(13, 1);
  display.write("  Loading as OS: " + commandLine + std::string(29, ' '));
  display.newLine();

  machine.curSlot = 1;
  Slot& first = machine.slots[1];
  machine.setRunning(1, true);
  first.nextLine = 0;
  first.fileName = commandLine;
  DosFiles& files = machine.pc.files;
  files.close(file_number::PROGRAM);
  if (!files.open(file_number::PROGRAM, commandLine, FileMode::Input)) raiseRuntimeError();
  loadProgramFile(machine, file_number::PROGRAM, 1);
  files.closeAll();
  schedulerLoop(machine);
}

}  // namespace kemt
