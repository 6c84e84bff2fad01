#include "host/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kemt {
namespace {

// Whether `file` is the standard output or error the process already holds:
// a pipe kemt already writes to may be named as /dev/stdout.
bool isOwnStandardOutput(const struct stat& file) {
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat standard {};
    if (::fstat(descriptor, &standard) == 0 && standard.st_dev == file.st_dev && standard.st_ino == file.st_ino) {
      return true;
    }
  }
  return false;
}

// Why the existing `file` at `path` is no place for a result; nothing when it is.
std::optional<std::string> whyNotOutput(const std::filesystem::path& path, const struct stat& file) {
  if (S_ISDIR(file.st_mode)) return "it is a folder";
  if (S_ISREG(file.st_mode) || S_ISCHR(file.st_mode)) return std::nullopt;
  if (S_ISFIFO(file.st_mode) && isOwnStandardOutput(file)) {
    // Without a reader the open would wait for one; with O_NONBLOCK it fails instead.
    const int probe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return "it is a pipe that nothing reads";
    ::close(probe);
    return std::nullopt;
  }
  if (S_ISFIFO(file.st_mode)) return "it is a named pipe, not a file";
  if (S_ISSOCK(file.st_mode)) return "it is a socket, not a file";
  return "it is not a file";
}

}  // namespace

std::optional<std::string> whyNotWritable(const std::filesystem::path& path) {
  if (path.empty()) return "no file name";
  struct stat file {};
  if (::stat(path.c_str(), &file) == 0) {
    if (auto reason = whyNotOutput(path, file)) return reason;
    if (::access(path.c_str(), W_OK) != 0) return "it may not be written";
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) return "there is no folder " + folder.string();
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " may not be written";
  return std::nullopt;
}

}  // namespace kemt
