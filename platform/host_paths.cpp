/*
 * Turns a DOS name into a host path by walking it part by part from the current directory. The
 * name is cut at its separators, each part is looked up among the entries of the directory reached
 * so far, and a stack of the paths passed lets ".." step back. The two public lookups differ only
 * in whether the last part may be missing. Nothing is created on the host here.
 */
#include "platform/host_paths.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace kemt {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded; other bytes must be equal.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Empty parts are dropped, so "\A\\B\" gives "A" and "B", and a leading separator still starts at
// the current directory.
std::vector<std::string> splitDosName(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// The entry of directory whose name matches part: the exact name when it
// exists, otherwise the first in name order that differs only in letter case.
std::optional<std::filesystem::path> findEntry(const std::filesystem::path& directory,
                                               const std::string& part) {
  std::error_code error;
  const std::filesystem::path exact = directory / part;
  // Looks at a link itself, not its target, so a link that leads nowhere still counts as an entry.
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
  std::optional<std::string> best;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Keeping the smallest name makes the choice independent of the listing order: "README" wins
    // over "Readme".
    if (equalIgnoringCase(name, part) && (!best || name < *best)) best = name;
  }
  if (best) return directory / *best;
  return std::nullopt;
}

}  // namespace

HostPaths::HostPaths(std::filesystem::path currentDirectory)
    : current_(std::move(currentDirectory)) {}

std::optional<std::filesystem::path> HostPaths::findExisting(std::string_view dosName) const {
  return resolve(dosName, false);
}

std::optional<std::filesystem::path> HostPaths::forWriting(std::string_view dosName) const {
  return resolve(dosName, true);
}

std::optional<std::filesystem::path> HostPaths::resolve(std::string_view dosName,
                                                        bool lastMayBeNew) const {
  // A zero byte would end the path early in host calls that take C strings.
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string> parts = splitDosName(dosName);
  if (parts.empty()) return std::nullopt;
  // The bottom element is the root and is never popped. "A\..\B" pushes A, pops it and pushes B,
  // so A must exist even though the result does not contain it.
  std::vector<std::filesystem::path> stack{current_};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      if (stack.size() == 1) return std::nullopt;
      stack.pop_back();
      continue;
    }
    std::optional<std::filesystem::path> entry = findEntry(stack.back(), part);
    if (!entry) {
      // Only the last part may be new; a missing directory before it fails the whole name.
      if (!(last && lastMayBeNew)) return std::nullopt;
      entry = stack.back() / part;
    }
    stack.push_back(*entry);
  }
  if (stack.size() == 1 && lastMayBeNew) return std::nullopt;  // a directory, not a file
  return stack.back();
}

}  // namespace kemt
