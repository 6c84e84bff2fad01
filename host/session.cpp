#include "host/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "host/headless_host.h"
#include "host/window_host.h"
#include "kernel/startup.h"

namespace kemt {
namespace {

constexpr int HEADLESS_START_SECOND = 12 * 3600;

std::optional<std::int64_t> untilMicrosOf(const SessionOptions& options) {
  if (!options.untilSeconds) return std::nullopt;
  return std::int64_t(std::llround(*options.untilSeconds * 1e6));
}

// The clock a machine starts with: given values, else the headless defaults
// or, with a window, the host's local date and time.
Clock clockOf(const SessionOptions& options) {
  if (options.frontEnd == FrontEnd::Headless) {
    return Clock(ClockMode::Virtual, options.startSecondOfDay.value_or(HEADLESS_START_SECOND),
                 options.startDate.value_or(CalendarDate{}));
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int hostSecond = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  const CalendarDate hostDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return Clock(ClockMode::Real, options.startSecondOfDay.value_or(hostSecond),
               options.startDate.value_or(hostDate));
}

}  // namespace

Session::Session(SessionOptions options)
    : Session(std::move(options), std::make_unique<AudioFeed>()) {}

Session::Session(SessionOptions options, std::unique_ptr<AudioFeed> audio,
                 std::unique_ptr<HostLink> host)
    : options_(std::move(options)),
      audio_(std::move(audio)),
      host_(host ? std::move(host)
                 : std::make_unique<HeadlessHost>(options_.events, untilMicrosOf(options_), *audio_)) {
  pc_ = std::make_unique<Pc>(*host_, clockOf(options_), options_.currentDirectory, options_.hardware);
  for (const auto& [name, value] : options_.environment) pc_->environment.set(name, value);
  // The options checked the folders; one that vanished since leaves its drive unmapped.
  for (const auto& [letter, folder] : options_.drives) pc_->drives.mapDrive(letter, folder);
  pc_->hostCommands = options_.hostCommands;
  machine_ = std::make_unique<Machine>(*pc_);
  // A window always takes the sound, so that it can play and record it.
  if (audio_->writesFile() || options_.frontEnd == FrontEnd::Window) audio_->start(*pc_);
}

std::unique_ptr<Session> Session::create(SessionOptions options, std::string& error) {
  std::unique_ptr<WaveFileWriter> file;
  if (options.audioOutFile) {
    std::string reason;
    file = WaveFileWriter::create(*options.audioOutFile, reason);
    if (!file) {
      error = "cannot write the audio file " + options.audioOutFile->string() + " (" + reason + ")";
      return nullptr;
    }
  }
  auto audio = std::make_unique<AudioFeed>(std::move(file));
  if (options.frontEnd == FrontEnd::Headless) {
    return std::unique_ptr<Session>(new Session(std::move(options), std::move(audio)));
  }
  const std::string title = "KEMT - " + commandLineOf(options.commandTail);
  std::string reason;
  auto window = WindowHost::open(
      title, options.window, options.events, untilMicrosOf(options),
      options.reportFrames ? WindowHost::FrameStatistics::Report : WindowHost::FrameStatistics::Silent,
      options.playback, *audio, reason);
  if (!window) {
    error = "cannot open a window (" + reason + ").\n      Use --headless to run without a window.";
    return nullptr;
  }
  return std::unique_ptr<Session>(new Session(std::move(options), std::move(audio), std::move(window)));
}

Session::~Session() = default;

SessionResult Session::run() {
  const EndReason reason = runMachine(*machine_, options_.commandTail, options_.fontFile);
  // A window's clock runs on while the run ends; its sound ends where the time was up.
  std::int64_t endMicros = pc_->clock.nowMicros();
  if (reason == EndReason::Until) endMicros = std::min(endMicros, *untilMicrosOf(options_));
  audio_->finish(*pc_, endMicros);
  return {reason, reason == EndReason::Fatal ? 1 : 0};
}

}  // namespace kemt
