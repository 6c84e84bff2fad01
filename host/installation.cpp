/*
 * Gives the version and the data folders from build settings and, through Linux's /proc, from
 * where the executable really lies.
 */
#include "host/installation.h"

#include <algorithm>

namespace kemt {

std::string kemtVersion() { return KEMT_VERSION; }

std::vector<std::filesystem::path> installedDataFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the configured folder alone remains.
  if (!error) {
    folders.push_back(executable.parent_path());
    folders.push_back((executable.parent_path() / KEMT_DATA_FROM_EXECUTABLE).lexically_normal());
  }
  const std::filesystem::path configured = std::filesystem::path(KEMT_DATA_DIR).lexically_normal();
  // Both paths are normalized, so equal folders compare equal.
  if (std::find(folders.begin(), folders.end(), configured) == folders.end()) folders.push_back(configured);
  return folders;
}

}  // namespace kemt
