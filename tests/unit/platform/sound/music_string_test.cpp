// The music string notation: notes, lengths, octaves, articulation and
// modes as a string leaves them, and the strings that are errors.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/sound/music_string.h"

namespace kemt {
namespace {

// Music strings from tables go through parseMusicString, and what comes back is compared: the
// notes, the settings in force at the end, and an error with the offset of the element at fault.
// Parsing starts from default settings, except where one test hands the settings left by a first
// string to a second. musicStringFault takes the same text with that error and offset and must put
// the fault into words. Nothing is played and no clock is involved.
constexpr double MIDDLE_C_HZ = 261.6256;
// Allows for the table's pitches being written to a few decimals; lengths are compared without it.
constexpr double HZ_TOLERANCE = 0.01;

// The length runs to the start of the next note, and the sounding part is how much of it is heard.
// A rest is a note too, with frequency and sounding part 0 but its full length.
struct Expected {
  double frequencyHz;
  double lengthSeconds;
  double soundingSeconds;
};

struct NoteCase {
  std::string_view text;
  std::vector<Expected> notes;
};

// At tempo 120 a quarter note lasts 0.5 s and, normal, sounds 7/8 of it.
const NoteCase NOTE_CASES[] = {
    {"C", {{523.2511, 0.5, 0.4375}}},
    {"o3c", {{MIDDLE_C_HZ, 0.5, 0.4375}}},
    {"N37", {{MIDDLE_C_HZ, 0.5, 0.4375}}},
    {"O3 A", {{440.0, 0.5, 0.4375}}},
    {"N1 N84", {{32.7032, 0.5, 0.4375}, {3951.066, 0.5, 0.4375}}},
    {"O3 A# A+ B- B", {{466.1638, 0.5, 0.4375}, {466.1638, 0.5, 0.4375}, {466.1638, 0.5, 0.4375},
                       {493.8833, 0.5, 0.4375}}},
    {"O0 C-", {{30.8677, 0.5, 0.4375}}},  // a semitone below the range still sounds
    {"O3 C8 C C16", {{MIDDLE_C_HZ, 0.25, 0.21875}, {MIDDLE_C_HZ, 0.5, 0.4375},
                     {MIDDLE_C_HZ, 0.125, 0.109375}}},
    {"O3 C. C.. C1", {{MIDDLE_C_HZ, 0.75, 0.65625}, {MIDDLE_C_HZ, 0.875, 0.765625},
                      {MIDDLE_C_HZ, 2.0, 1.75}}},
    {"O3 L8 C T240 C L64 C", {{MIDDLE_C_HZ, 0.25, 0.21875}, {MIDDLE_C_HZ, 0.125, 0.109375},
                              {MIDDLE_C_HZ, 0.015625, 0.013671875}}},
    {"O3 ML C MS C MN C", {{MIDDLE_C_HZ, 0.5, 0.5}, {MIDDLE_C_HZ, 0.5, 0.375},
                           {MIDDLE_C_HZ, 0.5, 0.4375}}},
    {"P4 P2. N0 L2 N0", {{0, 0.5, 0}, {0, 1.5, 0}, {0, 0.5, 0}, {0, 1.0, 0}}},
    {"O3 N37. T32 P1", {{MIDDLE_C_HZ, 0.75, 0.65625}, {0, 7.5, 0}}},
    {"O6 > C O0 < C", {{2093.005, 0.5, 0.4375}, {32.7032, 0.5, 0.4375}}},
    {"O3 < C > > C", {{130.8128, 0.5, 0.4375}, {523.2511, 0.5, 0.4375}}},
    {"  c  4 ", {{523.2511, 0.5, 0.4375}}},
    {"L0004C", {{523.2511, 0.5, 0.4375}}},
    {"", {}},
};

// A whole note lasts 240 / tempo seconds and a length number divides that, so T240 with L8 gives
// 240 / 240 / 8 = 0.125 s. Each dot adds half of the previous addition: 0.5 becomes 0.75, then
// 0.875. The default octave is 4, and N37 is 3 × 12 + 1, the C of octave 3. At either end of the
// range < and > leave the octave where it is, so O6 > C still gives 2093 Hz.
TEST(PlatformMusicString, NotesHaveTheirPitchLengthAndSoundingPart) {
  for (const NoteCase& test : NOTE_CASES) {
    SCOPED_TRACE(test.text);
    const MusicString music = parseMusicString(test.text, MusicSettings{});
    ASSERT_EQ(music.error, MusicStringError::None);
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the table's
    // size.
    ASSERT_EQ(music.notes.size(), test.notes.size());
    for (std::size_t i = 0; i < test.notes.size(); ++i) {
      EXPECT_NEAR(music.notes[i].frequencyHz, test.notes[i].frequencyHz, HZ_TOLERANCE) << i;
      EXPECT_DOUBLE_EQ(music.notes[i].lengthSeconds, test.notes[i].lengthSeconds) << i;
      EXPECT_DOUBLE_EQ(music.notes[i].soundingSeconds, test.notes[i].soundingSeconds) << i;
    }
  }
}

// The offset counts from 0 and marks the start of the faulty element, not the bad number inside
// it: C65 gives 0. A character left over after a complete element counts as an element of its own,
// so C#+ fails at 2.
struct ErrorCase {
  std::string_view text;
  MusicStringError error;
  std::size_t offset;
};

// P0 is an error although N0 is a rest. The very long tempo must be reported as out of range, not
// wrap round to some acceptable value while its digits are read.
const ErrorCase ERROR_CASES[] = {
    {"X", MusicStringError::UnknownElement, 0},
    {"C D XA", MusicStringError::UnknownElement, 4},
    {"H", MusicStringError::UnknownElement, 0},
    {"C#+", MusicStringError::UnknownElement, 2},
    {"L4.", MusicStringError::UnknownElement, 2},
    {"MX", MusicStringError::UnknownElement, 0},
    {"M", MusicStringError::UnknownElement, 0},
    {"=A;", MusicStringError::UnknownElement, 0},
    {"O", MusicStringError::NumberMissing, 0},
    {"C L", MusicStringError::NumberMissing, 2},
    {"T-1", MusicStringError::NumberMissing, 0},
    {"O7", MusicStringError::NumberOutOfRange, 0},
    {"C0", MusicStringError::NumberOutOfRange, 0},
    {"C65", MusicStringError::NumberOutOfRange, 0},
    {"L0", MusicStringError::NumberOutOfRange, 0},
    {"L65", MusicStringError::NumberOutOfRange, 0},
    {"N85", MusicStringError::NumberOutOfRange, 0},
    {"P0", MusicStringError::NumberOutOfRange, 0},
    {"P65", MusicStringError::NumberOutOfRange, 0},
    {"T31", MusicStringError::NumberOutOfRange, 0},
    {"T256", MusicStringError::NumberOutOfRange, 0},
    {"T99999999999999999999", MusicStringError::NumberOutOfRange, 0},
};

TEST(PlatformMusicString, BadElementsAreErrorsWithTheirPlace) {
  for (const ErrorCase& test : ERROR_CASES) {
    SCOPED_TRACE(test.text);
    const MusicString music = parseMusicString(test.text, MusicSettings{});
    EXPECT_EQ(music.error, test.error);
    EXPECT_EQ(music.errorOffset, test.offset);
  }
}

// What the terminal says about a bad string: the element in plain words and
// its place counted from 1, blanks included.
TEST(PlatformMusicString, AFaultSaysWhatIsWrongAndWhere) {
  // The fault quotes the element from the text, so the string that was parsed has to be passed
  // again. Letters are named in upper case even where the string had x, and a string without an
  // error gives an empty fault.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"CEGXC", "X is not a note, at character 4"},
      {"c d xa", "X is not a note, at character 5"},
      {"L4.", ". is not a note, at character 3"},
      {std::string_view("C\x01", 2), "the character of code 1 is not a note, at character 2"},
      {"C MX", "MX is none of MN, ML, MS, MF and MB, at character 3"},
      {"M ", "M without one of N, L, S, F and B after it, at character 1"},
      {"C L", "L without its length, at character 3"},
      {"T-1", "T without its tempo, at character 1"},
      {"O7", "the octave of O, 7, is outside 0 to 6, at character 1"},
      {"A C#65", "the length of C, 65, is outside 1 to 64, at character 3"},
      {"N 85", "the note number of N, 85, is outside 0 to 84, at character 1"},
      {"T256", "the tempo of T, 256, is outside 32 to 255, at character 1"},
      {"CDE", ""},
  };
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(text);
    const MusicString music = parseMusicString(text, MusicSettings{});
    EXPECT_EQ(musicStringFault(text, music.error, music.errorOffset), fault);
  }
}

TEST(PlatformMusicString, SettingsCarryIntoTheNextString) {
  const MusicString first = parseMusicString("o2 l8 t150 ms mb > c", MusicSettings{});
  ASSERT_EQ(first.error, MusicStringError::None);
  // The octave kept is the running one: o2 followed by > leaves 3.
  const MusicSettings expected{150, 3, 8, Articulation::Staccato, MusicMode::Background};
  EXPECT_EQ(first.settings, expected);
  EXPECT_EQ(first.notes.at(0).mode, MusicMode::Background);

  // The next string starts where the first one left off.
  const MusicString second = parseMusicString("C MF D", first.settings);
  ASSERT_EQ(second.notes.size(), 2u);
  EXPECT_NEAR(second.notes[0].frequencyHz, MIDDLE_C_HZ, HZ_TOLERANCE);
  // 240 / 150 / 8 = 0.2 s, of which staccato sounds 3/4, 0.15 s; the second string sets none of
  // this itself.
  EXPECT_DOUBLE_EQ(second.notes[0].lengthSeconds, 0.2);
  EXPECT_DOUBLE_EQ(second.notes[0].soundingSeconds, 0.15);
  EXPECT_EQ(second.notes[0].mode, MusicMode::Background);
  EXPECT_EQ(second.notes[1].mode, MusicMode::Foreground);
  // A mode holds from its place onwards, so C stayed in the background, and the last one named is
  // what the settings keep.
  EXPECT_EQ(second.settings.mode, MusicMode::Foreground);
}

}  // namespace
}  // namespace kemt
