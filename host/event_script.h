#pragma once
// Scripted input for a run: keys, typed text and mouse states at given
// machine times, read from a text file with one event per line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/input/keyboard.h"

namespace kemt {

struct ScriptedEvent {
  enum class Kind { Key, Mouse };
  std::int64_t timeMicros = 0;
  Kind kind = Kind::Key;
  KeyStroke key;
  int x = 0, y = 0;
  std::uint16_t buttons = 0;
};

struct EventScript {
  std::vector<ScriptedEvent> events;  // in time order; events of equal time keep their file order
};

struct EventScriptError {
  int lineNumber;
  std::string message;
};

class Pc;

// The events of a script still to come, handed to the PC as machine time reaches them.
class ScriptedInput {
 public:
  explicit ScriptedInput(EventScript script) : script_(std::move(script)) {}

  // Puts every event due by now into the keyboard or the mouse; true when there was one.
  bool deliverDue(Pc& pc);
  bool exhausted() const { return next_ >= script_.events.size(); }
  // The machine time of the next event, Clock::NEVER when none is left.
  std::int64_t nextMicros() const {
    return exhausted() ? Clock::NEVER : script_.events[next_].timeMicros;
  }

 private:
  EventScript script_;
  std::size_t next_ = 0;
};

// Parses the text of an events file:
//   TIME key KEY | TIME text TEXT | TIME mouse X Y [BUTTONS]
// Lines end in LF, CR LF or a CR alone; blank lines and lines starting
// with # are skipped. An error's message quotes the file's words with their
// control characters written as \xNN.
EventScript parseEventScript(std::string_view text, std::optional<EventScriptError>& error);

// The keystroke a key name of the script stands for: one printable
// character, or ESC, ENTER, F1 and the like.
std::optional<KeyStroke> keyStrokeNamed(std::string_view name);
// The keystroke that typing a character gives.
KeyStroke keyStrokeOf(char character);

}  // namespace kemt
