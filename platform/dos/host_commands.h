#pragma once
// Running a command line of the host's shell, for the DOS command
// interpreter when the user allowed host commands. The command runs in a
// given host folder with no input, and everything it prints is collected.
#include <filesystem>
#include <string>
#include <string_view>

namespace kemt {

enum class HostCommandStart { Ran, NotStarted };

struct HostCommandOutcome {
  HostCommandStart start = HostCommandStart::NotStarted;
  std::string output;  // standard output and standard error, interleaved as written
  int exitStatus = -1;
};

// Runs the line with /bin/sh -c in the folder and waits for it to end.
HostCommandOutcome runHostCommand(const std::filesystem::path& folder, std::string_view commandLine);

}  // namespace kemt
