#pragma once
// The options of a run that replays a recording: what the recording's
// header says, with the outputs and drives of the command line.
#include <optional>
#include <string>

#include "host/options.h"
#include "host/session.h"

namespace kemt {

// The options of a run that replays the recording in `file`: everything
// from the header, drives the recording names replaced by those already in
// `commandLine` (so a replay can run against a copy of the files); nothing,
// with the reason, when the file is not a recording or maps a drive (or
// its current folder) to a host folder the command line does not give,
// other than the recording's folder or the current one for C:.
std::optional<SessionOptions> replayOptionsOf(const std::string& file, const SessionOptions& commandLine,
                                              std::string& error);
// Replaces the session's options with those of the recording that
// --replay names, keeping the outputs and drives of the command line;
// false, with a message on stderr, when the file is not a recording or the
// command line gives what the recording holds.
bool replaceWithRecording(const CommandLineOptions& commandLine, SessionOptions& session);

}  // namespace kemt
