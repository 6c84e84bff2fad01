#pragma once
// The whole state of one interpreter: its slots, the kernel's counters and
// flags, the data cells and the font, next to the emulated PC it runs on.
// Every operation of the system takes the Machine it works on; two machines
// can live side by side.
#include <array>
#include <cstdint>
#include <string>

#include "gfx/drawing_state.h"
#include "gui/mouse_state.h"
#include "kernel/base/error_context.h"
#include "kernel/base/idle_watch.h"
#include "kernel/base/slot_table.h"
#include "lang/data_cells.h"
#include "lang/directory_search.h"
#include "platform/halt.h"
#include "platform/pc.h"
#include "sound/sound_state.h"

namespace kemt {

class CommandTrace;

// How a program came to its end, which decides what of its slot stays.
enum class ProgramEnd {
  Closed,        // it ran "CLOSE": the window rectangle cleared and movable again
  ClosedByUser,  // its close box was pressed: as Closed, and its file channel closed
  Killed,        // the task manager ended it: file channel closed, window moved off the
                 // screen; whether it could be moved and its counters stay
};

class Machine {
 public:
  explicit Machine(Pc& pc) : pc(pc) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Pc& pc;

  std::array<Slot, MAX_SLOTS + 1> slots{};
  int curSlot = 0;
  // The counters grow by 2 per non-empty command line; 64 bits never overflow.
  std::int64_t commandCountTotal = 0;
  double lastStatTime = 0;           // on the clock's steady scale
  std::int64_t statDueMicros = 0;    // machine time when the next statistics tick is due
  std::int64_t shownCommandRate = 0; // the rate the last statistics tick measured
  std::int64_t programBytes = 0;
  bool showSysInfo = false;
  bool taskManagerShown = false;  // the task manager holds the screen, as slot 20
  KeyText lastKey;
  bool unknownCommandMode = false;
  ErrorContext errorContext;
  std::string errorReason;  // the reason of the run-time error that ended the run, in plain words
  float calcResult = 0;
  std::int64_t commandsFetched = 0;  // every command line interpretStep fetched, empty ones included
  CommandTrace* trace = nullptr;     // when set, every command executed is traced there
  // How often programs looked at what changes without them: the time of
  // day or the date, the drives' folders, the command interpreter. A
  // program that does may wait for a time or a file, and the idle rule lets it.
  std::int64_t outsideReads = 0;
  IdleWatch idleWatch;

  DrawingState drawing;
  int winStyle = 2;                  // how windows, boxes and text are drawn, 1 to 4
  bool repairFlag = false;           // a repair of all windows is due
  MouseState mouseState;

  DataCells dataCells;
  DirectorySearch directorySearch;
  std::string fontGlyphs;
  SoundState sound;

  Slot& current() { return slots[std::size_t(curSlot)]; }
  // Marks a slot as holding a program or free; the scheduler finds running slots from this.
  void setRunning(int slot, bool running);
  // Frees a slot after its program ended, clears its text, name and
  // variables, and asks for a repair of all windows.
  void endProgram(int slot, ProgramEnd how);
  // The next scheduled slot after `after` (0 to 20) that is running,
  // wrapping from 19 to 1; 0 when no slot from 1 to 19 runs. Asked before
  // every step, so it is a table that changes when a program starts or ends.
  int nextRunningSlot(int after) const { return nextRunning_[std::size_t(after)]; }
  // Bit n set: slot n holds a program. Changes whenever a program starts or ends.
  std::uint32_t runningSlots() const { return runningMask_; }

 private:
  std::uint32_t runningMask_ = 0;  // bit n: slot n is running
  std::array<std::uint8_t, MAX_SLOTS + 1> nextRunning_{};  // nextRunningSlot() by `after`
};

}  // namespace kemt
