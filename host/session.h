#pragma once
// One run of the interpreter, with everything wired: the front end, the
// emulated PC and the machine. The program `kemt` is a thin shell around it,
// and tests drive it directly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/audio_device.h"
#include "host/audio_feed.h"
#include "host/event_script.h"
#include "host/window_host.h"
#include "host/recording_format.h"
#include "host/run_stop.h"
#include "kernel/startup.h"
#include "kernel/base/machine.h"
#include "platform/clock.h"
#include "platform/halt.h"
#include "platform/hardware.h"

namespace kemt {

enum class FrontEnd {
  Headless,  // virtual clock, scripted input only
  Window,    // real time, an SDL window with keyboard and mouse
};

struct SessionOptions {
  FrontEnd frontEnd = FrontEnd::Headless;
  std::string commandTail;                 // what follows the program's name on its command line
  std::filesystem::path currentDirectory;  // the machine's current directory at start
  EventScript events;
  std::optional<double> untilSeconds;
  // Host seconds from the session's making after which the run ends (--timeout).
  std::optional<double> timeoutSeconds;
  // The machine's clock at start; with a window the host's local time when not given.
  std::optional<int> startSecondOfDay;
  std::optional<CalendarDate> startDate;
  bool reportFrames = false;  // with a window: say how many frames were presented
  // DOS drives over host folders; drive C: is currentDirectory unless mapped here.
  std::vector<std::pair<char, std::filesystem::path>> drives;
  HostCommands hostCommands = HostCommands::Refused;
  PcHardware hardware;  // the emulated display adapter and sound card
  // DOS environment variables set after the machine's own, in order; an empty value removes one.
  std::vector<std::pair<std::string, std::string>> environment;
  // The machine's sound as a WAV file from machine time 0 to the end of the run.
  std::optional<std::filesystem::path> audioOutFile;
  AudioPlayback playback = AudioPlayback::Play;
  WindowLayout window;            // with a window: its scale and whether it fills the display
  // With a window: the clock's fixed speed in commands per second; none: as fast as the host runs.
  std::optional<std::int64_t> speed;
  FontSource font;  // a host file for the font; none: fontstd.fnt on drive C:
  // Writes everything the machine receives from outside to this file (--record).
  std::optional<std::filesystem::path> recordFile;
  // Gives the machine what this recording received, in place of a front end (--replay).
  std::shared_ptr<const Recording> replay;
};

struct SessionResult {
  EndReason reason;
  // The status of the end (exit_status::of), or exit_status::NOT_WRITTEN
  // when the audio file or the recording was not written whole.
  int exitStatus;
};

class SessionRecorder;

// Why a session could not be made, with a message for the user.
struct SessionError {
  enum class Cause { Files, NoWindow };
  Cause cause = Cause::Files;  // a file that cannot be written, or a window that cannot be opened
  std::string message;
};

class Session {
 public:
  // A headless session without an audio file, which can always be made.
  explicit Session(SessionOptions options);
  // A session with the front end, the audio file and the recording the
  // options ask for; nothing, with a message for the user, when a file
  // cannot be written or the window cannot be opened.
  static std::unique_ptr<Session> create(SessionOptions options, SessionError& error);
  ~Session();

  // Runs the machine until it ends, takes its sound up to that moment and
  // completes the audio file and the recording.
  SessionResult run();
  Machine& machine() { return *machine_; }
  const Machine& machine() const { return *machine_; }

 private:
  // Without a host, a headless one (or the replay) over the audio feed; a
  // recorder goes between the PC and the host. Without a stop, one from the
  // options' timeout.
  Session(SessionOptions options, std::unique_ptr<AudioFeed> audio, std::optional<RunStop> stop,
          std::unique_ptr<HostLink> host = nullptr, std::unique_ptr<SessionRecorder> recorder = nullptr);

  SessionOptions options_;
  RunStop stop_;  // before the host, which looks at it
  std::unique_ptr<AudioFeed> audio_;  // before the host, which feeds it
  std::unique_ptr<HostLink> host_;
  std::unique_ptr<SessionRecorder> recorder_;  // between the PC and the host while recording
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace kemt
