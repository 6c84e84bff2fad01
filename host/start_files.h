#pragma once
// The files a run starts from: the first program, found from the name on
// the command line, and the font, found on drive C: or beside the installed
// program.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/startup.h"
#include "platform/dos/drives.h"

namespace kemt {

enum class DriveCMapping { Default, Explicit };  // Explicit: --drive C= was given

struct ProgramLocation {
  std::string commandTail;  // the program's name as the machine's command line takes it
  std::optional<std::filesystem::path> driveC;  // the folder drive C: stands for, when the name led there
};

// Where PROGRAM leads. A name with a folder part (path/to/GAME.OS, "/" or
// "\" between the parts) and no drive letter makes that host folder drive
// C: and its last part the program, unless drive C: is mapped explicitly;
// every other name stays as written, a DOS name on the drives.
ProgramLocation locateProgram(const std::string& program, DriveCMapping driveC);

// The drives a run will have: C: over the folder, then the mappings in order.
Drives drivesOf(const std::filesystem::path& driveC,
                const std::vector<std::pair<char, std::filesystem::path>>& mappings);

// Whether the command line's program names an existing file on the drives.
bool programFileExists(const Drives& drives, const std::string& commandTail);

// Where start-up reads the font from: fontstd.fnt on drive C: when it is
// there (the font's hostFile stays empty), else the first fontstd.fnt in
// the folders. Found nowhere, start-up fails on C: as it always did, and
// the font's `searched` names every place looked at, in order.
FontSource findFont(const Drives& drives, const std::vector<std::filesystem::path>& folders);

}  // namespace kemt
