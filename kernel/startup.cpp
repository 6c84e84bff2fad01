/*
 * Brings the machine from its presets through screen, mouse, font and boot screen to the first
 * program, and turns however that ends into an EndReason. Control leaves the start-up sequence
 * only by exception, so the handlers at the end decide the result. The error context is set ahead
 * of steps that can fail, so that an error is reported with the matching text.
 */
#include "kernel/startup.h"

#include "gfx/font.h"
#include "gui/mouse.h"
#include "kernel/boot_screen.h"
#include "kernel/base/error_context.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_numbers.h"
#include "kernel/fatal_error_screen.h"
#include "kernel/hardware_queries.h"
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

// Reads the font into the glyph table. When it is not on the drive either,
// the error carries where the front end looked before.
void readFont(Machine& machine, const FontSource& font) {
  // A given host file is final: if loading it fails, the drive is not tried and `searched` is not
  // added.
  if (!font.hostFile.empty()) {
    loadFontFromHost(machine, font.hostFile, file_number::PROGRAM);
    return;
  }
  try {
    loadFont(machine, "fontstd.fnt", file_number::PROGRAM);
  } catch (RuntimeError& error) {
    // A reason the failed load already gave is kept. The error is caught by reference, so the
    // rethrow carries the added text.
    if (error.hostReason.empty()) error.hostReason = font.searched;
    throw;
  }
}

[[noreturn]] void startUp(Machine& machine, std::string_view commandTail, const FontSource& font) {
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
  readFont(machine, font);
  machine.errorContext.set(error_text::HARDWARE);
  const DetectedVideo video = detectVideo(machine);
  showBootScreen(machine, video);
  runFirstProgram(machine, commandLine);
}

}  // namespace

std::string commandLineOf(std::string_view commandTail) {
  const std::size_t first = commandTail.find_first_not_of(' ');
  // Trailing blanks stay: "  os.os " becomes "OS.OS ". A tail of blanks alone has no first
  // position, and substr would throw on npos, so it yields an empty line, which leads to the usage
  // text.
  return toUpperAscii(first == std::string_view::npos ? std::string_view{}
                                                      : commandTail.substr(first));
}

EndReason runMachine(Machine& machine, std::string_view commandTail, const FontSource& font) {
  EndReason reason = EndReason::Fatal;
  try {
    // Two levels are needed because a handler does not catch what its sibling throws: a Halt
    // raised while the fatal error screen is up reaches the outer catch. If that screen returns
    // instead, the reason stays Fatal.
    try {
      startUp(machine, commandTail, font);
    } catch (const RuntimeError& error) {
      fatalErrorScreen(machine, error.hostReason);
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
