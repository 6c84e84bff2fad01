#pragma once
// The files a run writes (the dump, the screenshot, the trace, the sound,
// the recording), checked before the machine starts, so that a run of an
// hour does not end without them and no open waits for a pipe's reader.
#include <filesystem>
#include <optional>
#include <string>

namespace kemt {

// Why a file could not be created or replaced at `path` (no such folder,
// a folder or a named pipe by that name, no right to write); nothing when
// it could, or when it is a device such as /dev/null or kemt's own
// standard output with a reader. Looks, and writes nothing.
std::optional<std::string> whyNotWritable(const std::filesystem::path& path);

}  // namespace kemt
