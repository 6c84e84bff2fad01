#pragma once
// The program slots. Slot 0 stands for "no program" during start-up, slots 1
// to 19 are scheduled, slot 20 holds the interpreter's own screens and can
// hold a program that is loaded but never runs.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "kernel/base/program_text.h"
#include "kernel/base/rect.h"

namespace kemt {

constexpr int MAX_SLOTS = 20;
constexpr int LAST_SCHEDULED_SLOT = 19;

struct Slot {
  std::string fileName;
  ProgramText programText;
  // The next line to read, as an index into programText; readPos in bytes is derived from it.
  std::size_t nextLine = 0;
  bool running = false;
  // Position hint for error reports; wide so that it can never overflow during a run.
  std::int64_t lineCounter = 0;
  std::int16_t winX1 = 0, winY1 = 0, winX2 = 0, winY2 = 0;
  bool windowFixed = false;
  std::array<float, 4> numbers{};       // VAR1 to VAR4
  std::array<std::string, 3> texts{};   // VAR5 to VAR7
  std::int64_t commandCount = 0;
  // Where the program came from and the 1-based line of the command it
  // fetched last (0 before the first), for reports that editors can jump to.
  std::filesystem::path sourceFile;
  std::int64_t lastCommandLine = 0;

  // The 1-based byte position of the next byte to read.
  std::int64_t readPos() const { return std::int64_t(programText.lineStart(nextLine)) + 1; }
  bool atEnd() const { return nextLine >= programText.lineCount(); }
  // The window on the screen.
  Rect windowRect() const { return {winX1, winY1, winX2, winY2}; }
};

}  // namespace kemt
