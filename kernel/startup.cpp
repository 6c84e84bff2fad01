#include "kernel/startup.h"

#include "gfx/font.h"
#include "gui/mouse.h"
#include "kernel/base/error_context.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_numbers.h"
#include "kernel/fatal_error_screen.h"
#include "kernel/scheduler.h"

#include <new>

namespace kemt {
namespace {

// The presets of the data cells: window colours and the wave sample rate.
constexpr std::pair<int, float> RAM_CELL_PRESETS[] = {
    {ram_cell::FRAME_DARK, 0}, {ram_cell::FACE, 7},   {ram_cell::TITLE_BAR, 4},
    {ram_cell::HIGHLIGHT, 15}, {ram_cell::SHADOW, 8}, {ram_cell::CLOSE_BOX, 8},
    {ram_cell::WAVE_RATE, 22050},
};

// Adapters by the modes they can show, in the order the trial evaluates them:
// each mode that could be set overrides what an earlier one found.
struct AdapterByMode {
  int mode;
  const char* name;
  int code;
};
constexpr AdapterByMode ADAPTERS[] = {
    {1, "CGA", 1}, {2, "CGA", 1}, {3, "Hercules monochome", 2},
    {4, "Olivetti (R) Personal Computer or AT&T (R) Personal Computer", 5},
    {7, "EGA", 3}, {8, "EGA", 3}, {9, "EGA", 3}, {10, "EGA", 3},
    {11, "VGA", 4}, {13, "VGA/MCGA", 4}, {12, "VGA", 4},
};
constexpr int LAST_TRIED_MODE = 13;

// Finds the display adapter by trying to set every mode from 1 to 13; a
// mode that cannot be set is only marked, never an error.
void detectVideo(Machine& machine) {
  bool failed[LAST_TRIED_MODE + 1] = {};
  for (int mode = 1; mode <= LAST_TRIED_MODE; ++mode) failed[mode] = !machine.pc.setStandardMode(mode);
  machine.pc.setStandardMode(0);
  int code = 0;
  for (const AdapterByMode& adapter : ADAPTERS) {
    if (!failed[adapter.mode]) code = adapter.code;
  }
  machine.drawing.videoType = std::int16_t(code);
  machine.dataCells.ramCells[ram_cell::VIDEO_TYPE] = float(code);
}

[[noreturn]] void startUp(Machine& machine, std::string_view commandTail) {
  machine.errorContext.set(error_text::MOUSE);
  machine.errorContext.set(error_text::NO_MEMORY);
  for (const auto& [cell, value] : RAM_CELL_PRESETS) {
    machine.dataCells.ramCells[std::size_t(cell)] = value;
  }
  VideoAdapter& display = machine.pc.video;
  display.clearScreen();
  machine.pc.selectTextMode();
  pollMouse(machine);
  showPointer(machine);
  restartStatisticsInterval(machine);
  showPointer(machine);
  display.clearScreen();
  machine.pc.files.closeAll();
  const std::string commandLine = commandLineOf(commandTail);
  machine.errorContext.set(error_text::NO_FONT);
  loadFont(machine, "fontstd.fnt", file_number::PROGRAM);
  machine.errorContext.set(error_text::HARDWARE);
  detectVideo(machine);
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
