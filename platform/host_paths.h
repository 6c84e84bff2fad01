#pragma once
// How DOS file names reach host files. DOS names are not case-sensitive and
// use "\" between directories; the host's names are case-sensitive and use
// "/". Every part of a name is matched against the host directory without
// regard to letter case, and both separators are accepted.
#include <filesystem>
#include <optional>
#include <string_view>

namespace kemt {

class HostPaths {
 public:
  // Relative names resolve against currentDirectory, which is also the root:
  // ".." never leads above it.
  explicit HostPaths(std::filesystem::path currentDirectory);

  const std::filesystem::path& currentDirectory() const { return current_; }

  // The existing host file or directory a DOS name refers to.
  std::optional<std::filesystem::path> findExisting(std::string_view dosName) const;
  // Where a file of that name is written: the existing file of any letter
  // case, otherwise a new file named as written in an existing directory.
  std::optional<std::filesystem::path> forWriting(std::string_view dosName) const;

 private:
  std::optional<std::filesystem::path> resolve(std::string_view dosName, bool lastMayBeNew) const;

  std::filesystem::path current_;
};

}  // namespace kemt
