#pragma once
// The music string notation of the PC speaker service: notes A to G with
// sharps and flats, lengths, dots, octaves, note numbers, pauses, tempo,
// articulation and the foreground and background modes. A string parses
// to the notes it plays and the music settings it leaves; a bad string is
// an error value, never an exception.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kemt {

// How much of its length a note sounds.
enum class Articulation {
  Normal,    // 7/8
  Legato,    // all of it
  Staccato,  // 3/4
};

// Whether music plays while the system waits for it, or behind the system's back.
enum class MusicMode { Foreground, Background };

// The settings that one music string leaves for the next, shared by all programs.
struct MusicSettings {
  static constexpr int MIN_TEMPO = 32, MAX_TEMPO = 255;
  static constexpr int MAX_OCTAVE = 6;
  static constexpr int MIN_LENGTH = 1, MAX_LENGTH = 64;

  int tempo = 120;  // quarter notes per minute
  int octave = 4;
  int length = 4;   // 1 whole note, 4 quarter note
  Articulation articulation = Articulation::Normal;
  MusicMode mode = MusicMode::Foreground;

  bool operator==(const MusicSettings&) const = default;
};

// One note, rest or pause as the speaker plays it: it sounds its frequency
// for soundingSeconds, then is silent for the rest of lengthSeconds.
struct MusicNote {
  double frequencyHz = 0;  // 0: a rest or a pause
  double lengthSeconds = 0;
  double soundingSeconds = 0;
  MusicMode mode = MusicMode::Foreground;  // the mode in force when it was read
};

enum class MusicStringError {
  None,
  UnknownElement,    // a character that starts no element, "X" among them
  NumberMissing,     // O, L, N, P or T without its number
  NumberOutOfRange,  // a number outside its element's range
};

struct MusicString {
  std::vector<MusicNote> notes;
  MusicSettings settings;  // as the string leaves them
  MusicStringError error = MusicStringError::None;
  std::size_t errorOffset = 0;  // where in the text the bad element begins
};

constexpr int MAX_NOTE_NUMBER = 84;  // B of octave 6; 1 is C of octave 0, 37 middle C

// The equal-tempered frequency of note number n (A of octave 3, n = 46, is 440 Hz).
double noteFrequencyHz(int noteNumber);

// Works through the text from the given settings. On an error the notes and
// settings read so far are returned with the error; the caller decides
// whether any of it counts.
MusicString parseMusicString(std::string_view text, const MusicSettings& start);

// What is wrong with a text that parsed to an error, in plain words and with
// where it stands: "X is not a note, at character 4". Empty without an error.
std::string musicStringFault(std::string_view text, MusicStringError error, std::size_t errorOffset);

}  // namespace kemt
