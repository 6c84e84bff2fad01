/*
 * Works out what a run starts from before the machine exists. locateProgram may turn the program's
 * host folder into drive C:, drivesOf builds the drives, and the program check and the font search
 * then look through those drives, so both see the files by the same rules.
 */
#include "host/start_files.h"

namespace kemt {
namespace {

constexpr const char* FONT_NAME = "fontstd.fnt";

bool hasDriveLetter(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

ProgramLocation locateProgram(const std::string& program, DriveCMapping driveC) {
  const std::size_t lastSeparator = program.find_last_of("/\\");
  // A drive letter wins over any folder part: C:\GAMES\GAME.OS is passed on whole.
  if (driveC == DriveCMapping::Explicit || hasDriveLetter(program) || lastSeparator == std::string::npos) {
    return {program, std::nullopt};
  }
  // The last separator of either kind splits the name: games\new/GAME.OS gives the folder
  // games/new and the program GAME.OS.
  std::string folder = program.substr(0, lastSeparator);
  for (char& character : folder) {
    if (character == '\\') character = '/';
  }
  if (folder.empty()) folder = "/";  // /GAME.OS: the host's root
  return {program.substr(lastSeparator + 1), std::filesystem::path(folder)};
}

Drives drivesOf(const std::filesystem::path& driveC,
                const std::vector<std::pair<char, std::filesystem::path>>& mappings) {
  Drives drives(driveC);
  for (const auto& [letter, folder] : mappings) drives.mapDrive(letter, folder);
  return drives;
}

bool programFileExists(const Drives& drives, const std::string& commandTail) {
  const auto path = drives.findExisting(commandLineOf(commandTail));
  return path && drives.isFile(*path);
}

FontSource findFont(const Drives& drives, const std::vector<std::filesystem::path>& folders) {
  if (const auto onDrive = drives.findExisting(FONT_NAME); onDrive && drives.isFile(*onDrive)) return {};
  std::string searched = std::string("looked for ") + FONT_NAME + " on drive C: (" +
                         drives.currentHostDirectory().string() + ")";
  for (std::size_t index = 0; index < folders.size(); ++index) {
    std::error_code error;
    const std::filesystem::path candidate = folders[index] / FONT_NAME;
    // With the error code, a folder that cannot be looked into counts as one without the font
    // instead of throwing.
    if (std::filesystem::is_regular_file(candidate, error)) return {candidate, {}};
    searched += (index == 0 ? ", then in " : ", ") + folders[index].string();
  }
  return {{}, searched};
}

}  // namespace kemt
