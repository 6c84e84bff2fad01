#include "host/replay_options.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace kemt {
namespace {

// The options of the command line that a replay takes from its recording
// instead, or that cannot go with one, by name; empty when there are none.
std::string optionsAgainstReplay(const CommandLineOptions& options) {
  std::string names;
  const auto against = [&names](bool given, std::string_view name) {
    if (!given) return;
    if (!names.empty()) names += ", ";
    names += name;
  };
  against(options.recordFile.has_value(), "--record");
  against(options.eventsFile.has_value(), "--events");
  against(options.untilSeconds.has_value(), "--until");
  against(options.startSecondOfDay.has_value(), "--clock");
  against(options.startDate.has_value(), "--date");
  against(!options.environment.empty(), "--env");
  against(!options.program.empty(), "PROGRAM");
  return names;
}

// `folder` as one spelling, links and dots resolved where it exists.
std::filesystem::path sameFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
  return error ? folder.lexically_normal() : resolved;
}

// Why the recording's drives may not be mapped as it says, naming the drive
// and the folder; nothing when they may. A recording is outside input: a
// replay maps a folder only when its command line does, except that C:
// (and the current folder) may be the recording's own folder or the
// current folder, where a replay of one's own run finds them.
std::optional<std::string> whyDrivesRefused(const std::string& file, const RecordingHeader& header,
                                            const SessionOptions& commandLine) {
  const auto mapped = [&commandLine](char letter) {
    for (const auto& given : commandLine.drives) {
      if (given.first == letter) return true;
    }
    return false;
  };
  const std::filesystem::path recordingFolder = sameFolder(std::filesystem::path(file).parent_path());
  const std::filesystem::path currentFolder = sameFolder(std::filesystem::current_path());
  const auto nearby = [&](const std::filesystem::path& folder) {
    const std::filesystem::path resolved = sameFolder(folder);
    return resolved == recordingFolder || resolved == currentFolder;
  };
  if (!mapped('C') && !nearby(header.currentDirectory)) {
    return "the recording's current folder (drive C:) is " + header.currentDirectory.string() +
           ", neither the recording's folder nor the current one; give it with --drive C=FOLDER";
  }
  for (const auto& [letter, folder] : header.drives) {
    if (mapped(letter) || (letter == 'C' && nearby(folder))) continue;
    return std::string("the recording maps drive ") + letter + ": to " + folder.string() +
           "; a replay maps it only with --drive " + letter + "=FOLDER";
  }
  return std::nullopt;
}

}  // namespace

std::optional<SessionOptions> replayOptionsOf(const std::string& file, const SessionOptions& commandLine,
                                              std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot read the recording " + file;
    return std::nullopt;
  }
  RecordingError problem;
  std::optional<Recording> recording = parseRecording(text.str(), problem);
  if (!recording) {
    error = file + ", line " + std::to_string(problem.lineNumber) + ": " + problem.message;
    return std::nullopt;
  }
  const RecordingHeader& header = recording->header;
  if (const auto refusal = whyDrivesRefused(file, header, commandLine)) {
    error = file + ": " + *refusal;
    return std::nullopt;
  }
  SessionOptions options = commandLine;
  options.frontEnd = FrontEnd::Headless;
  options.commandTail = header.commandTail;
  options.currentDirectory = header.currentDirectory;
  options.events = {};
  options.untilSeconds = header.untilSeconds;
  options.startSecondOfDay = header.startSecondOfDay;
  options.startDate = header.startDate;
  // Host commands are the replaying user's choice, never the recording's: a
  // recording from someone else must not be able to run commands here.
  options.hostCommands = commandLine.hostCommands;
  if (header.hostCommands == HostCommands::Allowed && commandLine.hostCommands != HostCommands::Allowed) {
    std::cerr << "kemt: the recording let SHELL run host commands; the replay runs them only with --host-shell\n";
  }
  options.hardware = header.hardware;
  options.environment = header.environment;
  options.drives = commandLine.drives;
  for (const auto& [letter, folder] : header.drives) {
    bool replaced = false;
    for (const auto& given : commandLine.drives) replaced = replaced || given.first == letter;
    if (!replaced) options.drives.emplace_back(letter, folder);
  }
  // C: given on the command line stands for the recorded current directory too.
  for (const auto& [letter, folder] : commandLine.drives) {
    if (letter == 'C') options.currentDirectory = folder;
  }
  options.replay = std::make_shared<const Recording>(std::move(*recording));
  return options;
}

bool replaceWithRecording(const CommandLineOptions& commandLine, SessionOptions& session) {
  if (const std::string against = optionsAgainstReplay(commandLine); !against.empty()) {
    std::cerr << "kemt: --replay takes everything but the outputs and --drive from the recording; "
                 "leave out "
              << against << '\n';
    return false;
  }
  std::string error;
  std::optional<SessionOptions> replayed = replayOptionsOf(*commandLine.replayFile, session, error);
  if (!replayed) {
    std::cerr << "kemt: " << error << '\n';
    return false;
  }
  session = std::move(*replayed);
  return true;
}

}  // namespace kemt
