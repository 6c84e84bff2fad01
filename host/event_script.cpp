/*
 * Turns the text of an events file into a time-ordered list of key and mouse events, and hands
 * them to the PC as its clock reaches them. parseEventScript() takes a line at a time off the text
 * and a word at a time off the line; both helpers shorten the view they are given, so the calls
 * must follow the order of the words. The first bad line ends the parse with an empty script.
 * deliverDue() relies on the sorted order to stop at the first event still to come.
 */
#include "host/event_script.h"

#include <algorithm>
#include <charconv>

#include "host/time_limits.h"
#include "platform/pc.h"

namespace kemt {
namespace {

struct NamedKey {
  std::string_view name;
  KeyStroke key;
};

// ASCII code and scan code of the keys a script can name.
constexpr NamedKey NAMED_KEYS[] = {
    {"ESC", {key_code::ESCAPE, 0x01}},
    {"ENTER", {key_code::ENTER, 0x1C}},
    {"BACKSPACE", {key_code::BACKSPACE, 0x0E}},
    {"TAB", {9, 0x0F}},    {"SPACE", {32, 0x39}}, {"UP", {0, 0x48}},
    {"DOWN", {0, 0x50}},   {"LEFT", {0, 0x4B}},   {"RIGHT", {0, 0x4D}},
    {"HOME", {0, 0x47}},   {"END", {0, 0x4F}},    {"PGUP", {0, 0x49}},
    {"PGDN", {0, 0x51}},   {"INS", {0, 0x52}},    {"DEL", {0, 0x53}},
    {"F1", {0, 0x3B}},     {"F2", {0, 0x3C}},     {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},     {"F5", {0, 0x3F}},     {"F6", {0, 0x40}},
    {"F7", {0, 0x41}},     {"F8", {0, 0x42}},     {"F9", {0, 0x43}},
    {"F10", {0, 0x44}},    {"F11", {0, 0x85}},    {"F12", {0, 0x86}},
};

std::string upper(std::string_view text) {
  std::string result(text);
  // toupper() is undefined for negative values other than EOF, so a byte above 127 has to go
  // through unsigned char first.
  for (char& c : result) c = char(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Takes the next word off the rest, which then begins at the blank after it; the text event counts
// on that blank. An empty result means no word was left.
std::string_view nextWord(std::string_view& rest) {
  const std::size_t begin = rest.find_first_not_of(" \t");
  if (begin == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(begin);
  const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Takes the next line off the text: lines end in LF, CR LF or a CR alone.
std::string_view nextLine(std::string_view& rest) {
  const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
  const std::string_view line = rest.substr(0, end);
  std::size_t ending = end == rest.size() ? 0 : 1;
  // For "a\r\nb" end is 1 and both bytes go, leaving "b"; taking the CR alone would make the LF an
  // empty line and throw off the line numbers of errors.
  if (rest.substr(end, 2) == "\r\n") ending = 2;
  rest.remove_prefix(end + ending);
  return line;
}

// A word of the file as a message quotes it: every byte that is not
// printable ASCII as \xNN, so that no control character reaches the terminal.
std::string quotedWord(std::string_view word) {
  static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
  std::string text = "'";
  for (const char character : word) {
    const auto byte = std::uint8_t(character);
    if (byte >= 32 && byte < 127) {
      text += character;
    } else {
      text += "\\x";
      text += HEX_DIGITS[byte >> 4];
      text += HEX_DIGITS[byte & 15];
    }
  }
  return text + "'";
}

// The word has to be a number to its last character: "12x" stops at the x and gives nothing, as do
// an empty word and a value out of Number's range.
template <typename Number>
std::optional<Number> numberOf(std::string_view word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<std::uint16_t> buttonsOf(std::string_view word) {
  std::uint16_t buttons = 0;
  std::size_t start = 0;
  // The <= gives a trailing + one more round: for "left+", of size 5, start becomes 5 and the
  // empty name is refused, while "left" is done once start is 5.
  while (start <= word.size()) {
    const std::size_t end = std::min(word.find('+', start), word.size());
    const std::string name = upper(word.substr(start, end - start));
    if (name == "LEFT") {
      buttons |= 1;
    } else if (name == "RIGHT") {
      buttons |= 2;
    } else if (name == "MIDDLE") {
      buttons |= 4;
    } else {
      return std::nullopt;
    }
    start = end + 1;
  }
  return buttons;
}

}  // namespace

KeyStroke keyStrokeOf(char character) { return {std::uint8_t(character), 0}; }

std::optional<KeyStroke> keyStrokeNamed(std::string_view name) {
  // A single character keeps its case, so a and A differ, while longer names match in any case.
  if (name.size() == 1 && std::uint8_t(name[0]) > 32 && std::uint8_t(name[0]) < 127) {
    return keyStrokeOf(name[0]);
  }
  const std::string wanted = upper(name);
  for (const NamedKey& named : NAMED_KEYS) {
    if (named.name == wanted) return named.key;
  }
  return std::nullopt;
}

bool ScriptedInput::deliverDue(Pc& pc) {
  bool delivered = false;
  const std::int64_t now = pc.clock.nowMicros();
  for (; !exhausted() && script_.events[next_].timeMicros <= now; ++next_) {
    const ScriptedEvent& event = script_.events[next_];
    if (event.kind == ScriptedEvent::Kind::Key) {
      pc.input.pressKey(event.key);
    } else {
      pc.input.mouseAt(event.x, event.y, event.buttons);
    }
    delivered = true;
  }
  return delivered;
}

// error is written only on failure and not cleared here, so the caller has to pass it empty to
// tell the outcomes apart.
EventScript parseEventScript(std::string_view text, std::optional<EventScriptError>& error) {
  EventScript script;
  std::string_view unread = text;
  int lineNumber = 0;
  const auto fail = [&](std::string message) {
    error = EventScriptError{lineNumber, std::move(message)};
    return EventScript{};
  };
  while (!unread.empty()) {
    ++lineNumber;
    std::string_view rest = nextLine(unread);
    const std::size_t first = rest.find_first_not_of(" \t");
    if (first == std::string_view::npos || rest[first] == '#') continue;

    const auto seconds = numberOf<double>(nextWord(rest));
    // Written as a negation so that NaN, which from_chars() accepts and which compares false with
    // 0, is refused too.
    if (!seconds || !(*seconds >= 0)) return fail("the time must be a number of seconds, 0 or more");
    if (!isTimeInRange(*seconds)) return fail("the time must be at most 1000000000 seconds");
    ScriptedEvent event;
    event.timeMicros = microsOfSeconds(*seconds);
    const std::string kind = upper(nextWord(rest));
    if (kind == "KEY") {
      const std::string_view name = nextWord(rest);
      const auto key = keyStrokeNamed(name);
      if (name.empty()) return fail("key needs the name of a key");
      if (!key) return fail("unknown key " + quotedWord(name));
      if (const std::string_view extra = nextWord(rest); !extra.empty()) {
        return fail("key takes one key name, and " + quotedWord(extra) + " is one word too many");
      }
      event.key = *key;
      script.events.push_back(event);
    } else if (kind == "TEXT") {
      // Only the one blank that ends the word goes; further ones are typed. With two blanks before
      // "hi" the line gives three keys: a blank, h and i.
      if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      for (const char character : rest) {
        event.key = keyStrokeOf(character);
        script.events.push_back(event);
      }
    } else if (kind == "MOUSE") {
      const auto x = numberOf<int>(nextWord(rest));
      const auto y = numberOf<int>(nextWord(rest));
      if (!x || !y) return fail("mouse needs the coordinates X Y");
      std::uint16_t buttons = 0;
      if (const std::string_view word = nextWord(rest); !word.empty()) {
        const auto parsed = buttonsOf(word);
        if (!parsed) return fail("buttons are left, right and middle joined by +");
        buttons = *parsed;
      }
      if (!nextWord(rest).empty()) return fail("too many words for mouse");
      event.kind = ScriptedEvent::Kind::Mouse;
      event.x = *x;
      event.y = *y;
      event.buttons = buttons;
      script.events.push_back(event);
    } else {
      return fail("unknown event " + quotedWord(kind) + ": use key, text or mouse");
    }
  }
  // Lines may come in any time order. The sort must be stable, since the characters of one text
  // event share a time and could otherwise change places.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) {
                     return a.timeMicros < b.timeMicros;
                   });
  return script;
}

}  // namespace kemt
