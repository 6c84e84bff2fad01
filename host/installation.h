#pragma once
// What kemt knows about its own installation: its version and the folders
// that hold its data (the font, the examples), as the build configured them.
#include <filesystem>
#include <string>
#include <vector>

namespace kemt {

// The version the build was made from, "1.2.3".
std::string kemtVersion();

// The folders beside the installed program where start-up looks for the
// font, in order: the executable's own folder, the data folder at its place
// relative to the executable (an installation moved to another prefix
// still finds it), and the data folder the build was configured for.
std::vector<std::filesystem::path> installedDataFolders();

}  // namespace kemt
