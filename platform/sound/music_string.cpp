/*
 * Turns a music string into a list of timed notes, and turns a parse error into a sentence for the
 * user. Reader hands out upper-case characters and numbers with blanks skipped; Interpreter takes
 * one element at a time from it, changing the running settings or appending a note computed from
 * them. Both the settings and the notes build up in one result, so the order of elements matters:
 * a tempo or octave affects what follows it. The first error ends the loop and records where its
 * element starts. musicStringFault later looks at the same text again from that offset to word the
 * message.
 */
#include "platform/sound/music_string.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kemt {
namespace {

constexpr int SEMITONES_PER_OCTAVE = 12;
// In letterNote's numbering this is 3 * 12 + 9 + 1 = 46.
constexpr int CONCERT_A_NUMBER = 46;  // A of octave 3
constexpr double CONCERT_A_HZ = 440.0;
constexpr double WHOLE_NOTE_BEATS = 4.0;
constexpr int MAX_NOTE_LENGTH = 64;
constexpr int NUMBER_CAP = 1'000'000;  // beyond every range; stops the digits from overflowing

// Semitones above C of the letters A to G.
constexpr int SEMITONE_OF_LETTER[] = {9, 11, 0, 2, 4, 5, 7};

// The part of its length that a note sounds, by articulation.
double soundingFraction(Articulation articulation) {
  switch (articulation) {
    case Articulation::Normal:
      return 7.0 / 8.0;
    case Articulation::Legato:
      return 1.0;
    case Articulation::Staccato:
      return 3.0 / 4.0;
  }
  return 1.0;
}

// Changes ASCII letters alone, whatever the locale; other characters pass through as they are.
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The numbers each element takes, for telling what is wrong with one.
struct ElementNumber {
  char element;
  const char* meaning;
  int low, high;
};
// These ranges serve the messages; the parsing checks are the numberIn calls in element() and
// letterNote(), so a range changed there must change here too.
constexpr ElementNumber ELEMENT_NUMBERS[] = {
    {'O', "octave", 0, MusicSettings::MAX_OCTAVE},
    {'L', "length", MusicSettings::MIN_LENGTH, MusicSettings::MAX_LENGTH},
    {'N', "note number", 0, MAX_NOTE_NUMBER},
    {'P', "pause length", 1, MAX_NOTE_LENGTH},
    {'T', "tempo", MusicSettings::MIN_TEMPO, MusicSettings::MAX_TEMPO},
};
constexpr ElementNumber NOTE_LENGTH{'A', "length", 1, MAX_NOTE_LENGTH};

const ElementNumber& numberOfElement(char element) {
  for (const ElementNumber& entry : ELEMENT_NUMBERS) {
    if (entry.element == element) return entry;
  }
  return NOTE_LENGTH;  // a note letter's own length
}

// A character as a reader sees it: itself when printable, else its code.
std::string shownCharacter(char c) {
  // Where char is signed, codes from 128 up are negative and fail the first test; the unsigned
  // cast below then shows them as 128 to 255.
  if (c > ' ' && c < 127) return std::string(1, c);
  return "the character of code " + std::to_string(int(static_cast<unsigned char>(c)));
}

// Reads the text element by element, blanks skipped wherever they stand.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool atEnd() {
    skipBlanks();
    return at_ >= text_.size();
  }
  std::size_t offset() {
    skipBlanks();
    return at_;
  }
  // The next character in upper case, or 0 at the end.
  char peek() { return atEnd() ? '\0' : upper(text_[at_]); }
  // peek() has already moved at_ past blanks, so the increment steps over the character returned.
  // At the end nothing moves, and repeated calls keep giving 0.
  char take() {
    const char c = peek();
    if (c != '\0') ++at_;
    return c;
  }
  // Compares with the upper-case form, so c must be upper case or a sign, and never 0, which would
  // match at the end and push at_ past the text.
  bool takeIf(char c) {
    if (peek() != c) return false;
    ++at_;
    return true;
  }
  // A run of digits, if one follows; its value saturates far above every range.
  std::optional<int> number() {
    if (peek() < '0' || peek() > '9') return std::nullopt;
    int value = 0;
    while (peek() >= '0' && peek() <= '9') {
      // Capping after each digit keeps the next product near ten million at most, which fits an
      // int, while all digits are still consumed.
      value = std::min(value * 10 + (take() - '0'), NUMBER_CAP);
    }
    return value;
  }
  // Dots after a note or pause: each adds half of what the previous one added.
  double dotFactor() {
    // One dot gives 1.5, two give 1.75, three 1.875; the factor approaches 2.
    double factor = 1.0, added = 0.5;
    while (takeIf('.')) {
      factor += added;
      added /= 2;
    }
    return factor;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

class Interpreter {
 public:
  Interpreter(std::string_view text, const MusicSettings& start) : reader_(text) {
    result_.settings = start;
  }

  MusicString run() {
    while (!reader_.atEnd() && result_.error == MusicStringError::None) element();
    // The move empties result_, so an Interpreter runs once.
    return std::move(result_);
  }

 private:
  MusicSettings& settings() { return result_.settings; }

  void fail(MusicStringError error, std::size_t at) {
    result_.error = error;
    result_.errorOffset = at;
  }

  // A number that must follow and lie in [low, high].
  std::optional<int> numberIn(int low, int high, std::size_t elementAt) {
    // Errors point at the element's start rather than at the number, because musicStringFault
    // reads the element's letter from that offset.
    const std::optional<int> value = reader_.number();
    if (!value) {
      fail(MusicStringError::NumberMissing, elementAt);
    } else if (*value < low || *value > high) {
      fail(MusicStringError::NumberOutOfRange, elementAt);
    } else {
      return value;
    }
    return std::nullopt;
  }

  // A note or rest of `length` (1 whole, 4 quarter) with its dots.
  void addNote(double frequencyHz, int length, bool pause) {
    // Dots are read here, so the caller must have consumed any sign and length first. At tempo 120
    // a quarter note lasts 240 / (120 * 4) = 0.5 s, and 0.75 s with one dot.
    const double seconds = 60.0 * WHOLE_NOTE_BEATS / (double(settings().tempo) * double(length)) *
                           reader_.dotFactor();
    const double sounding =
        frequencyHz > 0 && !pause ? seconds * soundingFraction(settings().articulation) : 0.0;
    // The mode is copied into each note, so a later MF or MB leaves earlier notes as they were.
    result_.notes.push_back({frequencyHz, seconds, sounding, settings().mode});
  }

  void element() {
    // Taken before the letter is consumed; offset() skips blanks, so it names the letter itself.
    const std::size_t at = reader_.offset();
    const char c = reader_.take();
    if (c >= 'A' && c <= 'G') {
      letterNote(c, at);
    } else if (c == 'O') {
      if (const auto octave = numberIn(0, MusicSettings::MAX_OCTAVE, at)) settings().octave = *octave;
    } else if (c == '<') {
      // At either end of the range the octave stays put without an error, whereas O with a number
      // out of range fails.
      if (settings().octave > 0) --settings().octave;
    } else if (c == '>') {
      if (settings().octave < MusicSettings::MAX_OCTAVE) ++settings().octave;
    } else if (c == 'L') {
      if (const auto length = numberIn(MusicSettings::MIN_LENGTH, MusicSettings::MAX_LENGTH, at)) {
        settings().length = *length;
      }
    } else if (c == 'N') {
      if (const auto number = numberIn(0, MAX_NOTE_NUMBER, at)) {
        // N0 is a rest of the current length; the formula would give number 0 a pitch.
        addNote(*number == 0 ? 0.0 : noteFrequencyHz(*number), settings().length, false);
      }
    } else if (c == 'P') {
      // The pause has its own length and leaves the L setting alone.
      if (const auto length = numberIn(1, MAX_NOTE_LENGTH, at)) addNote(0.0, *length, true);
    } else if (c == 'T') {
      if (const auto tempo = numberIn(MusicSettings::MIN_TEMPO, MusicSettings::MAX_TEMPO, at)) {
        settings().tempo = *tempo;
      }
    } else if (c == 'M') {
      modeElement(at);
    } else {
      fail(MusicStringError::UnknownElement, at);
    }
  }

  void letterNote(char letter, std::size_t at) {
    // The 1 is added because C of octave 0 is note 1: C in octave 4 gives 48 + 0 + 1 = 49.
    int number = settings().octave * SEMITONES_PER_OCTAVE + SEMITONE_OF_LETTER[letter - 'A'] + 1;
    // At most one sign is taken; a second one is read as the next element and fails as unknown.
    if (reader_.takeIf('#') || reader_.takeIf('+')) {
      ++number;
    } else if (reader_.takeIf('-')) {
      --number;
    }
    int length = settings().length;
    if (reader_.peek() >= '0' && reader_.peek() <= '9') {
      // A digit is known to follow, so this can fail only on range; the length holds for this note
      // alone.
      const auto own = numberIn(1, MAX_NOTE_LENGTH, at);
      if (!own) return;
      length = *own;
    }
    addNote(noteFrequencyHz(number), length, false);
  }

  void modeElement(std::size_t at) {
    switch (reader_.take()) {
      case 'N':
        settings().articulation = Articulation::Normal;
        break;
      case 'L':
        settings().articulation = Articulation::Legato;
        break;
      case 'S':
        settings().articulation = Articulation::Staccato;
        break;
      case 'F':
        settings().mode = MusicMode::Foreground;
        break;
      case 'B':
        settings().mode = MusicMode::Background;
        break;
      // Also reached when the text ends after M, since take() then returns 0.
      default:
        fail(MusicStringError::UnknownElement, at);
        break;
    }
  }

  Reader reader_;
  MusicString result_;
};

}  // namespace

double noteFrequencyHz(int noteNumber) {
  // Twelve numbers double the frequency: 58 gives 880 Hz, and 37 about 261.6 Hz.
  return CONCERT_A_HZ * std::pow(2.0, double(noteNumber - CONCERT_A_NUMBER) / SEMITONES_PER_OCTAVE);
}

MusicString parseMusicString(std::string_view text, const MusicSettings& start) {
  return Interpreter(text, start).run();
}

std::string musicStringFault(std::string_view text, MusicStringError error, std::size_t errorOffset) {
  if (error == MusicStringError::None || errorOffset >= text.size()) return {};
  const char element = upper(text[errorOffset]);
  // When the element is the last character this is an empty view, not an error.
  const std::string_view rest = text.substr(errorOffset + 1);
  std::string fault;
  switch (error) {
    case MusicStringError::None:
      return {};
    case MusicStringError::UnknownElement:
      if (element == 'M') {
        // Skips blanks as Reader does, to find the same letter that modeElement refused.
        const std::size_t letter = rest.find_first_not_of(' ');
        fault = letter == std::string_view::npos
                    ? "M without one of N, L, S, F and B after it"
                    : "M" + shownCharacter(upper(rest[letter])) + " is none of MN, ML, MS, MF and MB";
      } else {
        fault = shownCharacter(element) + " is not a note";
      }
      break;
    case MusicStringError::NumberMissing:
      fault = std::string(1, element) + " without its " + numberOfElement(element).meaning;
      break;
    case MusicStringError::NumberOutOfRange: {
      const ElementNumber& range = numberOfElement(element);
      const std::size_t first = std::min(rest.find_first_of("0123456789"), rest.size());
      // For "T 300" the rest is " 300", first is 1 and the digits are "300". If they run to the
      // end of the text, the oversized count is clamped by substr.
      const std::string_view digits = rest.substr(first, rest.find_first_not_of("0123456789", first) - first);
      fault = "the " + std::string(range.meaning) + " of " + std::string(1, element) + ", " +
              std::string(digits) + ", is outside " + std::to_string(range.low) + " to " +
              std::to_string(range.high);
      break;
    }
  }
  // Offsets count from 0, the message from 1.
  return fault + ", at character " + std::to_string(errorOffset + 1);
}

}  // namespace kemt
