/*
 * Checks how event script text becomes timed key and mouse events, and how bad text is refused.
 * Most tests go through `parsed`, which expects no error and hands back the events; `typed` then
 * presses their keys on a real `Keyboard`, so what is compared is the bytes a program would read.
 * The tests of bad text call `parseEventScript` directly and look at the line number and message
 * it reports. Times are written in seconds and compared in whole microseconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/event_script.h"
#include "platform/input/keyboard.h"

namespace kemt {
namespace {

using Kind = ScriptedEvent::Kind;

// Parses text that must be valid.
std::vector<ScriptedEvent> parsed(std::string_view text) {
  std::optional<EventScriptError> error;
  EventScript script = parseEventScript(text, error);
  // The message dereferences `error`, which is fine because gtest evaluates the streamed part only
  // when the expectation fails, that is, when an error is present.
  EXPECT_FALSE(error) << testing::PrintToString(std::string(text)) << ": line "
                      << error->lineNumber << ": " << error->message;
  return script.events;
}

// What the keys of the events give a program, one key after another.
std::string typed(const std::vector<ScriptedEvent>& events) {
  // Each key is taken before the next is pressed, so the result doesn't depend on how many keys
  // the keyboard can hold. An extended key adds two bytes, an ordinary one a single byte.
  Keyboard keyboard;
  std::string text;
  for (const ScriptedEvent& event : events) {
    EXPECT_EQ(event.kind, Kind::Key);
    keyboard.press(event.key);
    text += keyboard.takeKey();
  }
  return text;
}

TEST(EventScript, KeyEvents) {
  const struct {
    const char* name;
    std::uint8_t ascii, scan;
  } named[] = {
      {"ESC", 27, 0x01},  {"esc", 27, 0x01}, {"ENTER", 13, 0x1C}, {"Enter", 13, 0x1C},
      {"F1", 0, 0x3B},    {"F12", 0, 0x86},  {"UP", 0, 0x48},     {"down", 0, 0x50},
      {"BACKSPACE", 8, 0x0E},
  };
  // Key names are matched without regard to case, so `esc` and `ESC` give the same stroke. Keys
  // without a character have ascii 0 and are told apart by their scan code alone.
  for (const auto& c : named) {
    SCOPED_TRACE(c.name);
    const auto events = parsed(std::string("1.25 key ") + c.name);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Key);
    EXPECT_EQ(events[0].timeMicros, 1'250'000);
    EXPECT_EQ(events[0].key.ascii, c.ascii);
    EXPECT_EQ(events[0].key.scan, c.scan);
  }
  // A single printable character is its own key name, and here case does count: `a` and `Z` keep
  // the case they were written in.
  for (const char* printable : {"a", "Z", "7", "#", "~", "!"}) {
    SCOPED_TRACE(printable);
    const auto events = parsed(std::string("0 key ") + printable);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key.ascii, std::uint8_t(printable[0]));
  }
  // An extended key reaches a program as 0 and its scan code.
  EXPECT_EQ(typed(parsed("0 key UP\n0 key F1\n0 key q")), std::string("\0\x48\0\x3Bq", 5));
}

TEST(EventScript, TextIsOneKeyPerCharacter) {
  const auto events = parsed("0.5 text Hi,  you!\n");
  // Both blanks between the words count: three characters, two blanks, three letters and the
  // exclamation mark make nine events, which all share the time of their line.
  ASSERT_EQ(events.size(), 9u);
  for (const ScriptedEvent& event : events) EXPECT_EQ(event.timeMicros, 500'000);
  EXPECT_EQ(typed(events), "Hi,  you!");
  // A `#` after the word `text` is typed like other characters, as it doesn't start the line. The
  // CR LF at the end of each line is not typed.
  EXPECT_EQ(typed(parsed("1 text a b\r\n2 text #not a comment\r\n")), "a b#not a comment");
  EXPECT_EQ(typed(parsed("1\ttext\tx")), "x");
}

TEST(EventScript, MouseEvents) {
  // The button bits are left 1, right 2 and middle 4, and a `+` joins them: all three give 7.
  // Neither the order nor the case of the names matters.
  const struct {
    const char* line;
    int x, y;
    std::uint16_t buttons;
  } cases[] = {
      {"2 mouse 100 50", 100, 50, 0},
      {"2 mouse 0 0 left", 0, 0, 1},
      {"2 mouse 639 479 RIGHT", 639, 479, 2},
      {"2 mouse 10 20 left+right", 10, 20, 3},
      {"2 mouse 10 20 middle", 10, 20, 4},
      {"2 mouse 10 20 Right+Middle+LEFT", 10, 20, 7},
      {"2   mouse   5   6   left  ", 5, 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto events = parsed(c.line);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Mouse);
    EXPECT_EQ(events[0].timeMicros, 2'000'000);
    EXPECT_EQ(events[0].x, c.x);
    EXPECT_EQ(events[0].y, c.y);
    EXPECT_EQ(events[0].buttons, c.buttons);
  }
}

TEST(EventScript, SkipsBlankAndCommentLinesAndAcceptsCrLf) {
  const auto events = parsed(
      "# scripted start\r\n"
      "\r\n"
      "   \t \r\n"
      "   # indented comment\r\n"
      "0.1 key A\r\n"
      "0.2 mouse 3 4 left\r\n"
      "0.3 key ENTER");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].key.ascii, 'A');
  EXPECT_EQ(events[0].timeMicros, 100'000);
  EXPECT_EQ(events[1].kind, Kind::Mouse);
  EXPECT_EQ(events[1].buttons, 1);
  EXPECT_EQ(events[2].key.ascii, 13);
  EXPECT_TRUE(parsed("").empty());
  EXPECT_TRUE(parsed("# nothing\n\n").empty());
}

TEST(EventScript, LinesEndInLfCrLfOrACrAlone) {
  // The third text mixes all three line endings and has empty lines between the events. `text cd`
  // makes two events, so four are expected, and the second is `b` at 2 seconds.
  for (const char* text : {"1 key a\r2 key b\r3 text cd", "1 key a\r\n2 key b\n3 text cd\r", "\r1 key a\n\r\n2 key b\r\r3 text cd"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    const auto events = parsed(text);
    EXPECT_EQ(typed(events), "abcd");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].timeMicros, 2'000'000);
  }
}

// What is wrong is said in words, with the word at fault quoted and every
// control character in it written out.
TEST(EventScript, MessagesNameTheWordAtFaultAndNoControlCharacter) {
  // The third case also shows that a CR alone advances the line count. An unknown key is quoted in
  // the case it was written in, whereas an unknown event word is quoted in capitals: `pr` comes
  // back as `PR`.
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"4 key SPACE extra", 1, "key takes one key name, and 'extra' is one word too many"},
      {"4 key NOPE", 1, "unknown key 'NOPE'"},
      {"4 key", 1, "key needs the name of a key"},
      {"1 key a\r2 key b\r5 key \x1B[A\r", 3, "unknown key '\\x1B[A'"},
      {"1 key a\x7F", 1, "unknown key 'a\\x7F'"},
      {"1 pr\x05ss a", 1, "unknown event 'PR\\x05SS': use key, text or mouse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    std::optional<EventScriptError> error;
    parseEventScript(c.text, error);
    // This must be an ASSERT: it leaves the test when there is no error, before the lines below
    // dereference it.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->lineNumber, c.line);
    EXPECT_EQ(error->message, c.message);
  }
}

TEST(EventScript, SortsByTimeAndKeepsFileOrderForEqualTimes) {
  const auto events = parsed(
      "3 key C\n"
      "1 text xy\n"
      "2 mouse 1 1\n"
      "1 key Z\n"
      "0.000001 key A\n"
      "2 key B\n");
  // Seven events come from six lines because `text xy` gives two. At 1 second `x`, `y` and `Z`
  // must keep their file order, and at 2 seconds the mouse event must stay ahead of `B`, so the
  // sort has to be stable. The earliest time, 0.000001, is exactly 1 microsecond.
  ASSERT_EQ(events.size(), 7u);
  const std::int64_t times[] = {1, 1'000'000, 1'000'000, 1'000'000, 2'000'000, 2'000'000,
                                3'000'000};
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].timeMicros, times[i]) << i;
  EXPECT_EQ(events[0].key.ascii, 'A');
  EXPECT_EQ(events[1].key.ascii, 'x');
  EXPECT_EQ(events[2].key.ascii, 'y');
  EXPECT_EQ(events[3].key.ascii, 'Z');
  EXPECT_EQ(events[4].kind, Kind::Mouse);
  EXPECT_EQ(events[5].key.ascii, 'B');
  EXPECT_EQ(events[6].key.ascii, 'C');
}

TEST(EventScript, MalformedLinesNameTheirLine) {
  // Blank and comment lines count towards the line number, and a CR LF counts as one line end;
  // otherwise the number would not lead the user to the right line. A list of buttons must be one
  // word, so `left right` is refused, as is a `+` with nothing after it.
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"x key A", 1},
      {"1 key A\n2 key B\nsoon key C\n", 3},
      {"1s key A", 1},
      {"\n# comment\n-1 key A", 3},
      {"nan key A", 1},
      {"inf key A", 1},
      {"1e13 key A", 1},  // beyond the longest time
      {"1000000000.5 key A", 1},
      {"1", 1},
      {"1 press A", 1},
      {"1 key A\r\n1 click 3 4\r\n", 2},
      {"1 key NOPE", 1},
      {"1 key", 1},
      {"1 key A B", 1},
      {"1 mouse 10", 1},
      {"1 mouse", 1},
      {"1 mouse 10 y", 1},
      {"1 key A\r\n\r\n2 mouse 5 6 thumb\r\n", 3},
      {"1 mouse 5 6 left+", 1},
      {"1 mouse 5 6 left+wheel", 1},
      {"1 mouse 5 6 left right", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    std::optional<EventScriptError> error;
    const EventScript script = parseEventScript(c.text, error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->lineNumber, c.line);
    EXPECT_FALSE(error->message.empty());
    // One bad line empties the whole script: in the second case two good lines come before `soon`,
    // yet neither of their events is returned.
    EXPECT_TRUE(script.events.empty());
  }
}

TEST(EventScript, KeyNamesAndTypedCharacters) {
  // An unknown name gives no stroke instead of a default one. `AB` is refused because only a
  // single character can stand for itself.
  EXPECT_EQ(keyStrokeNamed(""), std::nullopt);
  EXPECT_EQ(keyStrokeNamed("F13"), std::nullopt);
  EXPECT_EQ(keyStrokeNamed("AB"), std::nullopt);
  // The blank needs a name of its own since blanks separate the words of a line, whereas
  // `keyStrokeOf` takes the character itself.
  ASSERT_TRUE(keyStrokeNamed("SPACE"));
  EXPECT_EQ(keyStrokeNamed("SPACE")->ascii, ' ');
  EXPECT_EQ(keyStrokeOf('q').ascii, 'q');
  EXPECT_EQ(keyStrokeOf(' ').ascii, ' ');
}

}  // namespace
}  // namespace kemt
