#pragma once
// The files a run writes when it ends (the dump, the screenshot), checked
// before the machine starts, so that a run of an hour does not end without them.
#include <filesystem>
#include <optional>
#include <string>

namespace kemt {

// Why a file could not be created or replaced at `path` (no such folder,
// a folder by that name, no right to write); nothing when it could. Looks,
// and writes nothing.
std::optional<std::string> whyNotWritable(const std::filesystem::path& path);

}  // namespace kemt
