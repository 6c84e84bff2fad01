#pragma once
// Scripted input for a run: keys, typed text and mouse states at given
// machine times, read from a text file with one event per line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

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

// Parses the text of an events file:
//   TIME key KEY | TIME text TEXT | TIME mouse X Y [BUTTONS]
// Blank lines and lines starting with # are skipped.
EventScript parseEventScript(std::string_view text, std::optional<EventScriptError>& error);

// The keystroke a key name of the script stands for: one printable
// character, or ESC, ENTER, F1 and the like.
std::optional<KeyStroke> keyStrokeNamed(std::string_view name);
// The keystroke that typing a character gives.
KeyStroke keyStrokeOf(char character);

}  // namespace kemt
