#pragma once
// The command line of `kemt`.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/hardware.h"

namespace kemt {

// One --drive LETTER=FOLDER: a DOS drive over a host folder.
struct DriveOption {
  char letter;  // upper case
  std::string folder;
};

struct CommandLineOptions {
  std::string program;  // PROGRAM as given; empty when none was
  bool headless = false;
  std::optional<std::string> eventsFile;
  std::optional<double> untilSeconds;
  std::optional<double> timeoutSeconds;  // host (wall) seconds after which the run ends
  std::optional<std::string> dumpFile;
  std::optional<int> startSecondOfDay;
  std::optional<CalendarDate> startDate;
  bool printScreen = false;
  std::optional<std::string> screenshotFile;
  bool frameStatistics = false;
  std::vector<DriveOption> drives;
  bool hostShell = false;  // lines the command interpreter does not know run on the host
  PcHardware hardware;     // --video and --sound-card
  // --env NAME=VALUE in the order given; an empty value removes the variable.
  std::vector<std::pair<std::string, std::string>> environment;
  std::optional<std::string> audioOutFile;  // the machine's sound as a WAV file
  bool mute = false;                        // with a window: no sound device
  std::optional<int> scale;                 // with a window: a fixed whole scale
  // With a window: commands per second of host time; none (max): as fast as the host runs.
  std::optional<std::int64_t> speed;
  bool fullscreen = false;                  // with a window: fill the display from the start
  std::optional<std::string> fontFile;      // the font instead of fontstd.fnt
  std::optional<std::string> recordFile;    // --record: what the machine received, for a replay
  std::optional<std::string> replayFile;    // --replay: run a recording again, headless
  // Tools: the command trace, and the checker that runs instead of the machine.
  std::optional<std::string> traceFile;
  std::optional<int> traceSlot;
  std::vector<std::string> checkFiles;
};

struct OptionsOutcome {
  std::optional<CommandLineOptions> options;  // empty when the program should exit at once
  int exitStatus = 0;
};

// Reads the options from defaultOptions (KEMT_OPTIONS: options split on
// blanks; null or empty for none) and then from the command line, whose
// options replace those defaults (a repeatable option given on the command
// line replaces the whole list). --help and --version print and exit 0; an
// unknown option or a bad value is named on stderr and exits 2.
OptionsOutcome parseCommandLine(int argc, const char* const* argv, const char* defaultOptions);

}  // namespace kemt
