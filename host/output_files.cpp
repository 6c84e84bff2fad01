/*
 * Tells before a run whether an output path could be written, by looking at the file itself or,
 * when there is none, at its folder.
 */
#include "host/output_files.h"

#include <unistd.h>

namespace kemt {

std::optional<std::string> whyNotWritable(const std::filesystem::path& path) {
  if (path.empty()) return "no file name";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return "it is a folder";
  if (std::filesystem::exists(status)) {
    if (::access(path.c_str(), W_OK) != 0) return "it may not be written";
    return std::nullopt;
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) return "there is no folder " + folder.string();
  // A new file needs write permission on its folder and search permission (X_OK) to reach names in
  // it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " may not be written";
  return std::nullopt;
}

}  // namespace kemt
