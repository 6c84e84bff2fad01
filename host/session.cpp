#include "host/session.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "host/exit_status.h"
#include "host/headless_host.h"
#include "host/session_recorder.h"
#include "host/session_replay.h"
#include "host/time_limits.h"
#include "host/timeout_watchdog.h"
#include "host/window_host.h"
#include "kernel/startup.h"

namespace kemt {
namespace {

constexpr int HEADLESS_START_SECOND = 12 * 3600;

std::optional<std::int64_t> untilMicrosOf(const SessionOptions& options) {
  if (!options.untilSeconds) return std::nullopt;
  return microsOfSeconds(*options.untilSeconds);
}

struct Start {
  int secondOfDay;
  CalendarDate date;
};

// The time of day and date a machine starts with: given values, else the
// headless defaults or, with a window, the host's local date and time.
Start startOf(const SessionOptions& options) {
  if (options.frontEnd == FrontEnd::Headless || options.replay) {
    return {options.startSecondOfDay.value_or(HEADLESS_START_SECOND), options.startDate.value_or(CalendarDate{})};
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int hostSecond = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  const CalendarDate hostDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return {options.startSecondOfDay.value_or(hostSecond), options.startDate.value_or(hostDate)};
}

// Writes the start into the options, so that the machine and its recording take the same.
void settleStart(SessionOptions& options) {
  const Start start = startOf(options);
  options.startSecondOfDay = start.secondOfDay;
  options.startDate = start.date;
}

// How the machine's clock runs: virtual headless, paced in a window (so
// that a command reads no host clock and a recording can give the same
// times again), and as the recording's in a replay.
ClockMode clockModeOf(const SessionOptions& options) {
  if (options.replay) return options.replay->header.clockMode;
  if (options.frontEnd == FrontEnd::Headless) return ClockMode::Virtual;
  return ClockMode::Paced;
}

// The clock a machine starts with.
Clock clockOf(const SessionOptions& options) {
  const Start start = startOf(options);
  Clock clock(clockModeOf(options), start.secondOfDay, start.date);
  if (options.replay) {
    clock.setPace(options.replay->header.firstPace);
  } else if (options.frontEnd == FrontEnd::Window) {
    clock.fixSpeed(options.speed);
  }
  return clock;
}

// The front end of a session without a window: the replay, or the event script.
std::unique_ptr<HostLink> headlessHostOf(const SessionOptions& options, AudioFeed& audio, const RunStop& stop) {
  if (options.replay) return std::make_unique<ReplayHost>(options.replay, audio, stop);
  return std::make_unique<HeadlessHost>(options.events, untilMicrosOf(options), audio, stop);
}

// The header of a recording of a session with these options, whose clock
// starts as `clock`; the options hold the start's time and date.
RecordingHeader recordingHeaderOf(const SessionOptions& options, const Clock& clock) {
  RecordingHeader header;
  header.clockMode = clock.mode();
  header.firstPace = clock.pace();
  header.waitsForUser = options.frontEnd == FrontEnd::Window;
  header.startSecondOfDay = options.startSecondOfDay.value_or(0);
  header.startDate = options.startDate.value_or(CalendarDate{});
  header.commandTail = options.commandTail;
  header.currentDirectory = options.currentDirectory;
  header.drives = options.drives;
  header.hardware = options.hardware;
  header.hostCommands = options.hostCommands;
  header.environment = options.environment;
  header.untilSeconds = options.untilSeconds;
  return header;
}

}  // namespace

Session::Session(SessionOptions options)
    : Session(std::move(options), std::make_unique<AudioFeed>(), std::nullopt) {}

Session::Session(SessionOptions options, std::unique_ptr<AudioFeed> audio, std::optional<RunStop> stop,
                 std::unique_ptr<HostLink> host, std::unique_ptr<SessionRecorder> recorder)
    : options_(std::move(options)),
      stop_(stop.value_or(RunStop(options_.timeoutSeconds))),
      audio_(std::move(audio)),
      host_(host ? std::move(host) : headlessHostOf(options_, *audio_, stop_)),
      recorder_(std::move(recorder)) {
  HostLink& frontEnd = recorder_ ? static_cast<HostLink&>(*recorder_) : *host_;
  pc_ = std::make_unique<Pc>(frontEnd, clockOf(options_), options_.currentDirectory, options_.hardware);
  if (recorder_) recorder_->attach(*pc_, *host_);
  // A recording holds the buttons as the machine got them, held already.
  if (options_.replay) pc_->input.holdButtons(ButtonHold::Off);
  for (const auto& [name, value] : options_.environment) pc_->environment.set(name, value);
  // The options checked the folders; one that vanished since leaves its drive unmapped.
  for (const auto& [letter, folder] : options_.drives) pc_->drives.mapDrive(letter, folder);
  pc_->hostCommands = options_.hostCommands;
  machine_ = std::make_unique<Machine>(*pc_);
  // A window always takes the sound, so that it can play and record it.
  if (audio_->writesFile() || options_.frontEnd == FrontEnd::Window) audio_->start(*pc_);
}

std::unique_ptr<Session> Session::create(SessionOptions options, SessionError& error) {
  std::unique_ptr<WaveFileWriter> file;
  if (options.audioOutFile) {
    std::string reason;
    file = WaveFileWriter::create(*options.audioOutFile, reason);
    if (!file) {
      error.message = "cannot write the audio file " + options.audioOutFile->string() + " (" + reason + ")";
      return nullptr;
    }
  }
  auto audio = std::make_unique<AudioFeed>(std::move(file));
  const RunStop stop(options.timeoutSeconds);
  settleStart(options);
  std::unique_ptr<SessionRecorder> recorder;
  if (options.recordFile) {
    recorder = SessionRecorder::create(*options.recordFile, recordingHeaderOf(options, clockOf(options)),
                                       error.message);
    if (!recorder) return nullptr;
  }
  if (options.frontEnd == FrontEnd::Headless || options.replay) {
    return std::unique_ptr<Session>(
        new Session(std::move(options), std::move(audio), stop, nullptr, std::move(recorder)));
  }
  const std::string title = "KEMT - " + commandLineOf(options.commandTail);
  std::string reason;
  auto window = WindowHost::open(
      title, options.window, options.events, untilMicrosOf(options), stop,
      options.reportFrames ? WindowHost::FrameStatistics::Report : WindowHost::FrameStatistics::Silent,
      options.playback, *audio, reason);
  if (!window) {
    error = {SessionError::Cause::NoWindow,
             "cannot open a window (" + reason + ").\n      Use --headless to run without a window."};
    return nullptr;
  }
  WindowHost& host = *window;
  auto session = std::unique_ptr<Session>(
      new Session(std::move(options), std::move(audio), stop, std::move(window), std::move(recorder)));
  host.inspect(session->machine());
  return session;
}

Session::~Session() = default;

SessionResult Session::run() {
  EndReason reason;
  {
    const TimeoutWatchdog watchdog(stop_.deadline());
    reason = runMachine(*machine_, options_.commandTail, options_.font);
  }
  // A window's clock runs on while the run ends; its sound ends where the time was up.
  std::int64_t endMicros = pc_->clock.nowMicros();
  // A replayed halt at the time limit may come from a recording that names none.
  if (const auto untilMicros = untilMicrosOf(options_); reason == EndReason::Until && untilMicros) {
    endMicros = std::min(endMicros, *untilMicros);
  }
  bool written = audio_->finish(*pc_, endMicros);
  if (recorder_) written = recorder_->finish(*pc_, reason) && written;
  if (options_.replay) {
    if (const auto difference = replayDifference(*options_.replay, pc_->turns(), reason)) pc_->report(*difference);
  }
  return {reason, written ? exit_status::of(reason) : exit_status::NOT_WRITTEN};
}

}  // namespace kemt
