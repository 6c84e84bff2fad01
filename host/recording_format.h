#pragma once
// The text of a session recording: a header with everything the machine
// started with, then one line per thing the machine received from outside
// (a clock jump or pace, a key, the mouse, the end of the run), each at the
// turn at which the machine took it. docs/RECORDING.md describes the format.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/dos/command_interpreter.h"
#include "platform/halt.h"
#include "platform/hardware.h"
#include "platform/input/keyboard.h"

namespace kemt {

struct RecordingHeader {
  // Virtual for a headless run, Paced for a window; the replay's clock runs so too.
  ClockMode clockMode = ClockMode::Virtual;
  std::uint64_t firstPace = Clock::FIRST_PACE;  // where the clock is paced
  bool waitsForUser = false;                    // a window's user can be waited for
  int startSecondOfDay = 0;
  CalendarDate startDate;
  std::string commandTail;
  std::filesystem::path currentDirectory;
  std::vector<std::pair<char, std::filesystem::path>> drives;
  PcHardware hardware;
  HostCommands hostCommands = HostCommands::Refused;
  std::vector<std::pair<std::string, std::string>> environment;
  std::optional<double> untilSeconds;  // where the run's sound ends when time ran out
};

struct RecordedEvent {
  enum class Kind {
    Jump,     // machine time jumped forward by `micros`
    Pace,     // a paced clock's pace is now `pace`
    Key,      // `key` went into the keyboard buffer
    Mouse,    // the pointer moved to `x`, `y` in the mouse driver's coordinates
    Buttons,  // the mouse buttons are now `buttons`
    Halt,     // the front end ended the run with `reason`
    End,      // the run ended with `reason`
  };
  std::uint64_t turn = 0;
  Kind kind = Kind::Jump;
  std::int64_t micros = 0;
  std::uint64_t pace = 0;
  KeyStroke key;
  int x = 0, y = 0;
  std::uint16_t buttons = 0;
  EndReason reason = EndReason::End;
};

struct Recording {
  RecordingHeader header;
  // In turn order, the End last; a recording of a run that broke off has none.
  std::vector<RecordedEvent> events;
};

struct RecordingError {
  int lineNumber;
  std::string message;
};

// The header's lines, through the line that starts the events; nothing when
// a text of it holds a line break, which a line cannot carry.
std::optional<std::string> recordingHeaderText(const RecordingHeader& header);
// One event's line: the turns since `previousTurn`, the event's name and values.
std::string recordedEventLine(const RecordedEvent& event, std::uint64_t previousTurn);

// Reads a whole recording; nothing, with the line and the reason, when the
// text is not one (no header, unknown words, values out of range, events
// after the End).
std::optional<Recording> parseRecording(std::string_view text, RecordingError& error);

}  // namespace kemt
