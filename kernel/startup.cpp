#include "kernel/startup.h"

#include "kernel/error_texts.h"
#include "kernel/errors.h"
#include "kernel/scheduler.h"

#include <new>

namespace kemt {
namespace {

constexpr int FONT_FILE = 1;
constexpr int FONT_ITEMS = 3;  // two free items, then the glyph table

// The presets of the exchange store: window colours and the wave sample rate.
constexpr std::pair<int, float> RAM_CELL_PRESETS[] = {
    {ram_cell::FRAME_DARK, 0}, {ram_cell::FACE, 7},   {ram_cell::TITLE_BAR, 4},
    {ram_cell::HIGHLIGHT, 15}, {ram_cell::SHADOW, 8}, {ram_cell::CLOSE_BOX, 8},
    {ram_cell::WAVE_RATE, 22050},
};

// Reads the standard font: the third item of the file is the glyph table.
void readStandardFont(Machine& machine) {
  DosFiles& files = machine.pc.files;
  if (!files.open(FONT_FILE, "fontstd.fnt", FileMode::Input)) raiseRuntimeError();
  for (int item = 1; item <= FONT_ITEMS; ++item) {
    auto text = files.readItem(FONT_FILE);
    if (!text) raiseRuntimeError();
    if (item == FONT_ITEMS) machine.fontGlyphs = std::move(*text);
  }
  files.close(FONT_FILE);
}

[[noreturn]] void startUp(Machine& machine, std::string_view commandTail) {
  machine.errorContext.set(error_text::MOUSE);
  machine.errorContext.set(error_text::NO_MEMORY);
  for (const auto& [cell, value] : RAM_CELL_PRESETS) {
    machine.cells.ramCells[std::size_t(cell)] = value;
  }
  Display& display = machine.pc.display;
  display.clearScreen();
  machine.pc.selectTextMode();
  pollMouse(machine);
  showPointer(machine);
  machine.lastStatTime = machine.pc.clock.steadySeconds();
  machine.statDueMicros = machine.pc.clock.microsWhenSteadyExceeds(machine.lastStatTime + 0.5);
  showPointer(machine);
  display.clearScreen();
  machine.pc.files.closeAll();
  const std::string commandLine = commandLineOf(commandTail);
  machine.errorContext.set(error_text::NO_FONT);
  readStandardFont(machine);
  machine.errorContext.set(error_text::HARDWARE);
  runFirstProgram(machine, commandLine);
}

}  // namespace

std::string commandLineOf(std::string_view commandTail) {
  const std::size_t first = commandTail.find_first_not_of(' ');
  return toUpperAscii(first == std::string_view::npos ? std::string_view{}
                                                      : commandTail.substr(first));
}

EndReason runMachine(Machine& machine, std::string_view commandTail) {
  EndReason reason = EndReason::Fatal;
  try {
    try {
      startUp(machine, commandTail);
    } catch (const RuntimeError&) {
      fatalErrorScreen(machine);
    } catch (const std::bad_alloc&) {
      // Too little memory is a run-time error like any other.
      fatalErrorScreen(machine);
    }
  } catch (const Halt& halt) {
    reason = halt.reason;
  }
  machine.pc.files.closeAll();
  return reason;
}

}  // namespace kemt
