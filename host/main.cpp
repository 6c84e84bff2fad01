// kemt: runs the first program named on the command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/dump.h"
#include "host/exit_status.h"
#include "host/installation.h"
#include "host/options.h"
#include "host/output_files.h"
#include "host/png_writer.h"
#include "host/program_check.h"
#include "host/screen_picture.h"
#include "host/session.h"
#include "host/start_files.h"
#include "host/replay_options.h"
#include "host/run_stop.h"
#include "host/text_encoding.h"
#include "host/trace_file.h"
#include "kernel/startup.h"

namespace {

using kemt::exit_status::BAD_OPTIONS;

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return text.str();
}

void printTextScreen(const kemt::VideoAdapter& video) {
  for (int row = 1; row <= video.textRows(); ++row) {
    std::string text = video.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    std::cout << kemt::codePage437ToUtf8(text) << '\n';
  }
}

// Finds the first program and the font for the session: drive C: is the
// program's folder when its name has one, a missing program file is an
// error before the machine starts, and without a program the usage goes to
// the terminal too (the boot screen shows it as well). False after a message.
bool placeStartFiles(const kemt::CommandLineOptions& options, kemt::SessionOptions& session) {
  bool driveCMapped = false;
  for (const kemt::DriveOption& drive : options.drives) driveCMapped = driveCMapped || drive.letter == 'C';
  const kemt::ProgramLocation location = kemt::locateProgram(
      options.program, driveCMapped ? kemt::DriveCMapping::Explicit : kemt::DriveCMapping::Default);
  session.commandTail = location.commandTail;
  session.currentDirectory = std::filesystem::current_path();
  if (location.driveC) {
    std::error_code error;
    if (!std::filesystem::is_directory(*location.driveC, error)) {
      std::fprintf(stderr, "kemt: program file not found: %s (no folder %s)\n", options.program.c_str(),
                   location.driveC->c_str());
      return false;
    }
    session.currentDirectory = *location.driveC;
  }
  const kemt::Drives drives = kemt::drivesOf(session.currentDirectory, session.drives);
  if (kemt::commandLineOf(session.commandTail).empty()) {
    std::fprintf(stderr, "usage: kemt [options] PROGRAM\nRun 'kemt --help' for the options.\n");
  } else if (!kemt::programFileExists(drives, session.commandTail)) {
    std::fprintf(stderr, "kemt: program file not found: %s\n", options.program.c_str());
    return false;
  }
  session.font = options.fontFile ? kemt::FontSource{*options.fontFile, {}}
                                  : kemt::findFont(drives, kemt::installedDataFolders());
  return true;
}

// The font of a replay, found as the recorded run found it: on the recorded
// drive C: first, then beside the installed program, unless --font names one.
void placeFontOfReplay(const kemt::CommandLineOptions& options, kemt::SessionOptions& session) {
  session.font = options.fontFile ? kemt::FontSource{*options.fontFile, {}}
                                  : kemt::findFont(kemt::drivesOf(session.currentDirectory, session.drives),
                                                   kemt::installedDataFolders());
}

// Refuses, before the machine starts, a result file that could not be
// written or whose open could block. False after a message.
bool resultFilesWritable(const kemt::CommandLineOptions& options) {
  const std::pair<const std::optional<std::string>&, const char*> results[] = {
      {options.dumpFile, "the dump"},
      {options.screenshotFile, "the screenshot"},
      {options.traceFile, "the trace"},
      {options.audioOutFile, "the sound"},
      {options.recordFile, "the recording"},
  };
  for (const auto& [file, what] : results) {
    if (!file) continue;
    if (const auto reason = kemt::whyNotWritable(*file)) {
      std::fprintf(stderr, "kemt: cannot write %s to %s (%s)\n", what, file->c_str(), reason->c_str());
      return false;
    }
  }
  return true;
}

// Writes what the command line asked for when the run stopped: the dump,
// the screenshot, the rest of the trace and the printed screen. False after
// a message for each that was not written whole.
bool writeResults(const kemt::CommandLineOptions& options, const kemt::Machine& machine, kemt::EndReason reason,
                  kemt::TraceFile* trace) {
  bool written = true;
  if (options.dumpFile) {
    std::ofstream dump(*options.dumpFile, std::ios::binary);
    dump << kemt::dumpMachine(machine, reason).dump(1) << '\n';
    dump.close();
    if (!dump) {
      std::fprintf(stderr, "kemt: cannot write the dump to %s\n", options.dumpFile->c_str());
      written = false;
    }
  }
  std::string error;
  if (options.screenshotFile &&
      !kemt::writeIndexedPng(*options.screenshotFile, kemt::shownPicture(machine.pc.video), error)) {
    std::fprintf(stderr, "kemt: screenshot not written: %s\n", error.c_str());
    written = false;
  }
  if (trace && !trace->finish()) {
    std::fprintf(stderr, "kemt: the trace file %s was not written whole\n", options.traceFile->c_str());
    written = false;
  }
  if (options.printScreen) {
    printTextScreen(machine.pc.video);
    if (!std::cout.flush()) {
      std::fprintf(stderr, "kemt: the text screen could not be printed\n");
      written = false;
    }
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const kemt::OptionsOutcome outcome = kemt::parseCommandLine(argc, argv, std::getenv("KEMT_OPTIONS"));
  if (!outcome.options) return outcome.exitStatus;
  const kemt::CommandLineOptions& options = *outcome.options;
  if (!options.checkFiles.empty()) return kemt::checkProgramFiles(options.checkFiles, std::cout, std::cerr);
  kemt::SessionOptions session{};
  session.frontEnd = options.headless ? kemt::FrontEnd::Headless : kemt::FrontEnd::Window;
  session.reportFrames = options.frameStatistics;
  for (const kemt::DriveOption& drive : options.drives) {
    session.drives.emplace_back(drive.letter, drive.folder);
  }
  if (!options.replayFile && !placeStartFiles(options, session)) return BAD_OPTIONS;
  if (!resultFilesWritable(options)) return BAD_OPTIONS;
  session.window.fixedScale = options.scale;
  session.speed = options.speed;  // a headless run keeps its virtual clock
  session.window.fill = options.fullscreen ? kemt::ScreenFill::Fullscreen : kemt::ScreenFill::Window;
  session.hostCommands = options.hostShell ? kemt::HostCommands::Allowed : kemt::HostCommands::Refused;
  session.hardware = options.hardware;
  session.environment = options.environment;
  session.untilSeconds = options.untilSeconds;
  session.timeoutSeconds = options.timeoutSeconds;
  session.startSecondOfDay = options.startSecondOfDay;
  session.startDate = options.startDate;
  if (options.audioOutFile) session.audioOutFile = *options.audioOutFile;
  session.playback = options.mute ? kemt::AudioPlayback::Mute : kemt::AudioPlayback::Play;
  if (options.eventsFile) {
    const auto text = readWholeFile(*options.eventsFile);
    if (!text) {
      std::fprintf(stderr, "kemt: cannot read the events file %s\n", options.eventsFile->c_str());
      return BAD_OPTIONS;
    }
    std::optional<kemt::EventScriptError> error;
    session.events = kemt::parseEventScript(*text, error);
    if (error) {
      std::fprintf(stderr, "kemt: %s, line %d: %s\n", options.eventsFile->c_str(),
                   error->lineNumber, error->message.c_str());
      return BAD_OPTIONS;
    }
  }

  if (options.recordFile) session.recordFile = *options.recordFile;
  if (options.replayFile) {
    if (!kemt::replaceWithRecording(options, session)) return BAD_OPTIONS;
    placeFontOfReplay(options, session);
  }

  // A signal from here on, while the files are made, ends the run at its first turn.
  kemt::catchStopSignals();
  kemt::SessionError refusal;
  const std::unique_ptr<kemt::Session> run = kemt::Session::create(std::move(session), refusal);
  if (!run) {
    std::fprintf(stderr, "kemt: %s\n", refusal.message.c_str());
    return refusal.cause == kemt::SessionError::Cause::NoWindow ? kemt::exit_status::NO_WINDOW : BAD_OPTIONS;
  }
  std::string error;
  std::unique_ptr<kemt::TraceFile> trace;
  if (options.traceFile) {
    trace = kemt::TraceFile::create(*options.traceFile, {options.traceSlot}, error);
    if (!trace) {
      std::fprintf(stderr, "kemt: %s\n", error.c_str());
      return BAD_OPTIONS;
    }
    run->machine().trace = &trace->trace();
  }
  const kemt::SessionResult result = run->run();
  if (!writeResults(options, run->machine(), result.reason, trace.get())) return kemt::exit_status::NOT_WRITTEN;
  return result.exitStatus;
}
