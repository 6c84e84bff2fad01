#pragma once
// The command line of `kemt`.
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
  std::string commandTail;
  bool headless = false;
  std::optional<std::string> eventsFile;
  std::optional<double> untilSeconds;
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
  // Tools: the command trace, and the checker that runs instead of the machine.
  std::optional<std::string> traceFile;
  std::optional<int> traceSlot;
  std::vector<std::string> checkFiles;
};

struct OptionsOutcome {
  std::optional<CommandLineOptions> options;  // empty when the program should exit at once
  int exitStatus = 0;
};

OptionsOutcome parseCommandLine(int argc, char** argv);

}  // namespace kemt
