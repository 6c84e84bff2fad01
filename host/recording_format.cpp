/*
 * Writes and reads the line-based text of a recording. recordingHeaderText gives the header and
 * recordedEventLine one event at a time; parseRecording takes a whole text and hands its lines to
 * readHeaderLine up to the line "events", and to readEventLine after it. Both directions share the
 * name tables and endReasonName, so each of those words is spelled in one place. An event carries
 * its turns relative to the event before it, so writer and reader must both keep track of the
 * previous turn.
 */
#include "host/recording_format.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "host/time_limits.h"

namespace kemt {
namespace {

// parseRecording compares the whole line with this, so a text with another number at the end is
// refused.
constexpr std::string_view FIRST_LINE = "kemt-recording 1";
constexpr std::string_view EVENTS_LINE = "events";
// The clock never paces a command at more than a second; a pace beyond
// that would soon carry machine time past what its microseconds hold.
constexpr std::uint64_t LARGEST_PACE = std::uint64_t(1'000'000) << Clock::PACE_FRACTION_BITS;
// All jumps of a recording together stay far from the end of the clock's
// microseconds, whatever the commands between them add.
constexpr std::int64_t LONGEST_JUMPS_MICROS = Clock::NEVER / 4;

// Pairs a value with its word in the file: nameOf goes from value to word, valueNamed from word to
// value.
template <typename Value>
struct Named {
  std::string_view name;
  Value value;
};

// valueNamed matches words exactly, so renaming an entry makes recordings that hold the old word
// unreadable.
constexpr Named<VideoAdapterType> VIDEO_NAMES[] = {
    {"vga", VideoAdapterType::Vga},
    {"ega", VideoAdapterType::Ega},
    {"cga", VideoAdapterType::Cga},
    {"hercules", VideoAdapterType::Hercules},
};
constexpr Named<SoundCardType> SOUND_CARD_NAMES[] = {
    {"none", SoundCardType::None},
    {"sb", SoundCardType::SoundBlaster},
    {"sbpro", SoundCardType::SoundBlasterPro},
    {"sb16", SoundCardType::SoundBlaster16},
};
// The reasons a halt or end line can be read with. A reason missing here could still be written by
// recordedEventLine, but endReasonNamed would not find it again.
constexpr EndReason END_REASONS[] = {
    EndReason::End,  EndReason::Exit, EndReason::Fatal,     EndReason::Usage,
    EndReason::Until, EndReason::Idle, EndReason::NoProgram, EndReason::Window,
    EndReason::Timeout, EndReason::Interrupted, EndReason::Terminated,
};
constexpr Named<RecordedEvent::Kind> EVENT_NAMES[] = {
    {"jump", RecordedEvent::Kind::Jump},   {"pace", RecordedEvent::Kind::Pace},
    {"key", RecordedEvent::Kind::Key},     {"mouse", RecordedEvent::Kind::Mouse},
    {"buttons", RecordedEvent::Kind::Buttons}, {"halt", RecordedEvent::Kind::Halt},
    {"end", RecordedEvent::Kind::End},
};

template <typename Value, std::size_t COUNT>
std::string_view nameOf(const Named<Value> (&table)[COUNT], Value value) {
  for (const auto& entry : table) {
    if (entry.value == value) return entry.name;
  }
  // A value without an entry gets the first entry's name, so a table must list every value that
  // may be written.
  return table[0].name;
}

template <typename Value, std::size_t COUNT>
std::optional<Value> valueNamed(const Named<Value> (&table)[COUNT], std::string_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// Asks endReasonName for the word of each listed reason, so the words read here are those
// recordedEventLine writes.
std::optional<EndReason> endReasonNamed(std::string_view name) {
  for (const EndReason reason : END_REASONS) {
    if (endReasonName(reason) == name) return reason;
  }
  return std::nullopt;
}

// Splits off the first word of `rest` (up to one blank) and leaves the remainder.
std::string_view nextWord(std::string_view& rest) {
  const std::size_t blank = rest.find(' ');
  const std::string_view word = rest.substr(0, blank);
  // Only one blank goes away: "C /my games" gives "C" and leaves "/my games", and two blanks in a
  // row make the next word empty. Without a blank the whole text is the word and `rest` becomes
  // empty.
  rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  return word;
}

// Reads the word as one decimal number of the given type. The type sets the range: "300" is
// nothing as a std::uint8_t, and "-5" is nothing as any unsigned type.
template <typename Number>
std::optional<Number> numberOf(std::string_view word) {
  Number value{};
  const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The end must be reached, since from_chars stops without an error at the first character that
  // does not fit: "12x" would otherwise read as 12.
  if (problem != std::errc{} || end != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

std::optional<int> secondOfDayOf(std::string_view text) {
  // The fixed length and colons make the substr calls below valid; "9:05:00" is refused for its
  // missing zero.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto hours = numberOf<int>(text.substr(0, 2));
  const auto minutes = numberOf<int>(text.substr(3, 2));
  const auto seconds = numberOf<int>(text.substr(6, 2));
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  // 12:30:05 gives 12 * 3600 + 30 * 60 + 5 = 45005, which recordingHeaderText turns back into the
  // same text.
  return *hours * 3600 + *minutes * 60 + *seconds;
}

// The text has the month first, while CalendarDate is filled year first.
std::optional<CalendarDate> dateOf(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const auto month = numberOf<int>(text.substr(0, 2));
  const auto day = numberOf<int>(text.substr(3, 2));
  const auto year = numberOf<int>(text.substr(6, 4));
  if (!month || !day || !year) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{unsigned(*month)},
                                         std::chrono::day{unsigned(*day)}};
  // Checks the day against its month and year: 02-29-2024 passes, 02-29-2023 and 04-31-2024 do
  // not.
  if (!date.ok()) return std::nullopt;
  return CalendarDate{*year, *month, *day};
}

// A carriage return counts too, because parseRecording drops one at the end of a line and the
// value would come back changed.
bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Reads one header line into the header; false when it is not one.
bool readHeaderLine(std::string_view line, RecordingHeader& header, std::string& problem) {
  std::string_view rest = line;
  const std::string_view key = nextWord(rest);
  // Returns false so that a branch can set the problem and leave in one statement.
  const auto fail = [&problem](std::string text) {
    problem = std::move(text);
    return false;
  };
  if (key == "front") {
    if (rest != "window" && rest != "headless") return fail("front is window or headless");
    header.waitsForUser = rest == "window";
  } else if (key == "clock") {
    const std::string_view mode = nextWord(rest);
    if (mode == "virtual" && rest.empty()) {
      header.clockMode = ClockMode::Virtual;
    } else if (mode == "paced") {
      const auto pace = numberOf<std::uint64_t>(rest);
      // Zero is refused along with anything above the limit, the same range that a later pace
      // event must keep.
      if (!pace || *pace == 0 || *pace > LARGEST_PACE) return fail("a paced clock needs its first pace");
      header.clockMode = ClockMode::Paced;
      header.firstPace = *pace;
    } else {
      return fail("clock is virtual, or paced with its first pace");
    }
  } else if (key == "start") {
    const auto second = secondOfDayOf(nextWord(rest));
    const auto date = dateOf(rest);
    if (!second || !date) return fail("start wants HH:MM:SS MM-DD-YYYY");
    header.startSecondOfDay = *second;
    header.startDate = *date;
  } else if (key == "program") {
    // Everything after the first blank is taken as it stands, so blanks inside or in front of the
    // command tail survive.
    header.commandTail = std::string(rest);
  } else if (key == "directory") {
    header.currentDirectory = std::string(rest);
  } else if (key == "drive") {
    const std::string_view letter = nextWord(rest);
    // Only the letter is split off, so the folder may contain blanks, but it may not be empty.
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z' || rest.empty()) {
      return fail("drive wants a letter A to Z and a folder");
    }
    header.drives.emplace_back(letter[0], std::string(rest));
  } else if (key == "video") {
    const auto video = valueNamed(VIDEO_NAMES, rest);
    if (!video) return fail("unknown video adapter");
    header.hardware.video = *video;
  } else if (key == "sound-card") {
    const auto card = valueNamed(SOUND_CARD_NAMES, rest);
    if (!card) return fail("unknown sound card");
    header.hardware.soundCard = *card;
  } else if (key == "host-shell") {
    if (rest != "on" && rest != "off") return fail("host-shell is on or off");
    header.hostCommands = rest == "on" ? HostCommands::Allowed : HostCommands::Refused;
  } else if (key == "env") {
    // The first equals sign divides name and value: "A=b=c" sets A to "b=c". The value may be
    // empty, the name may not.
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos || equals == 0) return fail("env wants NAME=VALUE");
    header.environment.emplace_back(std::string(rest.substr(0, equals)), std::string(rest.substr(equals + 1)));
  } else if (key == "until") {
    const auto seconds = numberOf<double>(rest);
    if (!seconds || !isTimeInRange(*seconds)) return fail("until wants seconds from 0 to 1000000000");
    header.untilSeconds = *seconds;
  } else {
    return fail("unknown header line '" + std::string(key) + "'");
  }
  return true;
}

// Reads one event line after the event at `previousTurn`; false when it is not one.
bool readEventLine(std::string_view line, std::uint64_t previousTurn, RecordedEvent& event,
                   std::string& problem) {
  std::string_view rest = line;
  // The order of the nextWord calls is the order of the words in the line, as each call shortens
  // `rest`.
  const auto turns = numberOf<std::uint64_t>(nextWord(rest));
  const auto kind = valueNamed(EVENT_NAMES, nextWord(rest));
  if (!turns || !kind) {
    problem = "an event is TURNS jump|pace|key|mouse|buttons|halt|end ...";
    return false;
  }
  // Compares by subtraction so that the sum below cannot wrap. An accepted turn is at most half
  // the range, so as the next `previousTurn` it keeps this subtraction from wrapping as well.
  if (*turns > UINT64_MAX / 2 - previousTurn) {
    problem = "too many turns";
    return false;
  }
  // Turn and kind are set before the values are checked, so the event is only usable when true is
  // returned.
  event.turn = previousTurn + *turns;
  event.kind = *kind;
  const std::string_view first = nextWord(rest);
  const std::string_view second = nextWord(rest);
  // No event has more than two values; anything left after them makes the line bad. Kinds with one
  // value also check that `second` is empty.
  bool read = rest.empty();
  switch (*kind) {
    case RecordedEvent::Kind::Jump: {
      const auto micros = numberOf<std::int64_t>(first);
      // The tests run from left to right, so the number is looked at only once it is known to have
      // been read.
      read = read && micros && *micros > 0 && second.empty() && *micros < LONGEST_JUMPS_MICROS;
      if (read) event.micros = *micros;
      break;
    }
    case RecordedEvent::Kind::Pace: {
      const auto pace = numberOf<std::uint64_t>(first);
      read = read && pace && *pace > 0 && *pace <= LARGEST_PACE && second.empty();
      if (read) event.pace = *pace;
      break;
    }
    case RecordedEvent::Kind::Key: {
      // As std::uint8_t the codes are still read as numbers from 0 to 255, not as characters: "65"
      // is the code 65.
      const auto ascii = numberOf<std::uint8_t>(first);
      const auto scan = numberOf<std::uint8_t>(second);
      read = read && ascii && scan;
      if (read) event.key = {*ascii, *scan};
      break;
    }
    case RecordedEvent::Kind::Mouse: {
      const auto x = numberOf<int>(first);
      const auto y = numberOf<int>(second);
      read = read && x && y;
      if (read) {
        event.x = *x;
        event.y = *y;
      }
      break;
    }
    case RecordedEvent::Kind::Buttons: {
      const auto buttons = numberOf<std::uint16_t>(first);
      // 7 is the largest value that fits in three bits, one for each of up to three buttons.
      read = read && buttons && *buttons <= 7 && second.empty();
      if (read) event.buttons = *buttons;
      break;
    }
    case RecordedEvent::Kind::Halt:
    case RecordedEvent::Kind::End: {
      const auto reason = endReasonNamed(first);
      read = read && reason && second.empty();
      if (read) event.reason = *reason;
      break;
    }
  }
  if (!read) problem = "bad values for " + std::string(nameOf(EVENT_NAMES, *kind));
  return read;
}

}  // namespace

std::optional<std::string> recordingHeaderText(const RecordingHeader& header) {
  std::string text;
  bool writable = true;
  // Appends "key value" and remembers whether any value so far held a line break. The text is
  // built to its end regardless; the test before the return decides whether it is handed out.
  const auto line = [&](std::string_view key, std::string_view value) {
    writable = writable && !holdsLineBreak(value);
    text += key;
    text += ' ';
    text += value;
    text += '\n';
  };
  text += FIRST_LINE;
  text += "\n# Replay it with: kemt --headless --replay THIS-FILE (against the same files)\n";
  line("front", header.waitsForUser ? "window" : "headless");
  line("clock", header.clockMode == ClockMode::Paced ? "paced " + std::to_string(header.firstPace) : "virtual");
  char start[32];
  // The clamps here and below keep each field at its fixed width, which secondOfDayOf and dateOf
  // insist on, and the text at 19 characters, well within the buffer.
  const int second = std::clamp(header.startSecondOfDay, 0, 86'399);
  std::snprintf(start, sizeof start, "%02d:%02d:%02d %02d-%02d-%04d", second / 3600, second / 60 % 60,
                second % 60, std::clamp(header.startDate.month, 0, 99),
                std::clamp(header.startDate.day, 0, 99), std::clamp(header.startDate.year, 0, 9999));
  line("start", start);
  line("program", header.commandTail);
  line("directory", header.currentDirectory.string());
  for (const auto& [letter, folder] : header.drives) line("drive", std::string(1, letter) + " " + folder.string());
  line("video", nameOf(VIDEO_NAMES, header.hardware.video));
  line("sound-card", nameOf(SOUND_CARD_NAMES, header.hardware.soundCard));
  line("host-shell", header.hostCommands == HostCommands::Allowed ? "on" : "off");
  for (const auto& [name, value] : header.environment) line("env", name + "=" + value);
  if (header.untilSeconds) {
    char seconds[40];
    // Seventeen significant digits are enough for a double to be read back as exactly the same
    // value.
    std::snprintf(seconds, sizeof seconds, "%.17g", *header.untilSeconds);
    line("until", seconds);
  }
  // Must come last: parseRecording takes every line after it as an event.
  text += EVENTS_LINE;
  text += '\n';
  if (!writable) return std::nullopt;
  return text;
}

std::string recordedEventLine(const RecordedEvent& event, std::uint64_t previousTurn) {
  // `previousTurn` must not be later than the event's turn, or the unsigned difference wraps. A
  // key at turn 130 after an event at turn 100 gives "30 key 13 28" for the codes 13 and 28.
  std::string line = std::to_string(event.turn - previousTurn) + ' ';
  line += nameOf(EVENT_NAMES, event.kind);
  switch (event.kind) {
    case RecordedEvent::Kind::Jump:
      line += ' ' + std::to_string(event.micros);
      break;
    case RecordedEvent::Kind::Pace:
      line += ' ' + std::to_string(event.pace);
      break;
    case RecordedEvent::Kind::Key:
      line += ' ' + std::to_string(event.key.ascii) + ' ' + std::to_string(event.key.scan);
      break;
    case RecordedEvent::Kind::Mouse:
      line += ' ' + std::to_string(event.x) + ' ' + std::to_string(event.y);
      break;
    case RecordedEvent::Kind::Buttons:
      line += ' ' + std::to_string(event.buttons);
      break;
    case RecordedEvent::Kind::Halt:
    case RecordedEvent::Kind::End:
      line += ' ';
      line += endReasonName(event.reason);
      break;
  }
  line += '\n';
  return line;
}

std::optional<Recording> parseRecording(std::string_view text, RecordingError& error) {
  Recording recording;
  bool inEvents = false;
  bool sawFirstLine = false;
  int lineNumber = 0;
  std::uint64_t previousTurn = 0;
  std::int64_t jumpedMicros = 0;
  const auto fail = [&](std::string message) -> std::optional<Recording> {
    error = RecordingError{lineNumber, std::move(message)};
    return std::nullopt;
  };
  while (!text.empty()) {
    // The last line may lack its line feed: find then gives npos, and both uses of min stop at the
    // end of the text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comes before blank lines and comments are skipped, so nothing may stand above the first
    // line.
    if (!sawFirstLine) {
      if (line != FIRST_LINE) return fail("not a kemt recording (the first line is not '" + std::string(FIRST_LINE) + "')");
      sawFirstLine = true;
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    // Blank lines and comments were skipped above and may follow the end; any other line there is
    // an error.
    if (!recording.events.empty() && recording.events.back().kind == RecordedEvent::Kind::End) {
      return fail("an event after the end");
    }
    std::string problem;
    if (!inEvents) {
      if (line == EVENTS_LINE) {
        inEvents = true;
      } else if (!readHeaderLine(line, recording.header, problem)) {
        return fail(problem);
      }
      continue;
    }
    RecordedEvent event;
    if (!readEventLine(line, previousTurn, event, problem)) return fail(problem);
    if (event.kind == RecordedEvent::Kind::Jump) {
      // Subtracting instead of adding keeps the test itself from overflowing. The total stays
      // below the limit, so the right side is always positive.
      if (event.micros >= LONGEST_JUMPS_MICROS - jumpedMicros) {
        return fail("the jumps add up to more time than the clock holds");
      }
      jumpedMicros += event.micros;
    }
    // The next line counts its turns from here: lines with 100 and then 30 put their events at
    // turns 100 and 130.
    previousTurn = event.turn;
    recording.events.push_back(event);
  }
  if (!sawFirstLine) return fail("the file is empty");
  // A text without events is accepted, and so is one without an end event; only the line that
  // closes the header is required.
  if (!inEvents) return fail("the header does not end with the line '" + std::string(EVENTS_LINE) + "'");
  return recording;
}

}  // namespace kemt
