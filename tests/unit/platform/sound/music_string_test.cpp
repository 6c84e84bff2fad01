// The music string notation: notes, lengths, octaves, articulation and
// modes as a string leaves them, and the strings that are errors.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/sound/music_string.h"

namespace kemt {
namespace {

// Middle C is o3c and also N37, as N counts semitones from 1 at the C of octave 0: 3 × 12 + 1 =
// 37. The bare C in the table is an octave higher because the default settings stand in octave 4.
constexpr double MIDDLE_C_HZ = 261.6256;
// The table gives frequencies rounded to four decimals or fewer, so they can't be compared
// exactly. The lowest pitch in it is 30.87 Hz, where a semitone is about 1.8 Hz, so a wrong note
// still fails.
constexpr double HZ_TOLERANCE = 0.01;

// A rest has frequency 0 and sounding time 0 but keeps its length. For a note the sounding time is
// a share of the length: all of it after ML, 3/4 after MS, 7/8 after MN.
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

TEST(PlatformMusicString, NotesHaveTheirPitchLengthAndSoundingPart) {
  for (const NoteCase& test : NOTE_CASES) {
    SCOPED_TRACE(test.text);
    const MusicString music = parseMusicString(test.text, MusicSettings{});
    ASSERT_EQ(music.error, MusicStringError::None);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves the whole
    // test, so the cases after it don't run.
    ASSERT_EQ(music.notes.size(), test.notes.size());
    for (std::size_t i = 0; i < test.notes.size(); ++i) {
      EXPECT_NEAR(music.notes[i].frequencyHz, test.notes[i].frequencyHz, HZ_TOLERANCE) << i;
      EXPECT_DOUBLE_EQ(music.notes[i].lengthSeconds, test.notes[i].lengthSeconds) << i;
      EXPECT_DOUBLE_EQ(music.notes[i].soundingSeconds, test.notes[i].soundingSeconds) << i;
    }
  }
}

// The offset counts characters from 0 to the start of the bad element, not to its bad digit: "C L"
// gives 2, the place of L. In "C#+" the note ends after one sign, so the + is an element of its
// own at 2.
struct ErrorCase {
  std::string_view text;
  MusicStringError error;
  std::size_t offset;
};

// Many of the range cases sit one step outside a limit whose last good value is in NOTE_CASES: O6,
// L64, N84 and T32 are accepted there. The T with twenty digits is larger than 64 bits hold, and
// must be out of range too instead of wrapping into a valid tempo.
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

TEST(PlatformMusicString, SettingsCarryIntoTheNextString) {
  const MusicString first = parseMusicString("o2 l8 t150 ms mb > c", MusicSettings{});
  ASSERT_EQ(first.error, MusicStringError::None);
  // The octave is 3 because > raised the o2 before the note.
  const MusicSettings expected{150, 3, 8, Articulation::Staccato, MusicMode::Background};
  EXPECT_EQ(first.settings, expected);
  EXPECT_EQ(first.notes.at(0).mode, MusicMode::Background);

  // The next string starts where the first one left off.
  const MusicString second = parseMusicString("C MF D", first.settings);
  ASSERT_EQ(second.notes.size(), 2u);
  EXPECT_NEAR(second.notes[0].frequencyHz, MIDDLE_C_HZ, HZ_TOLERANCE);
  // At tempo 150 a quarter lasts 60 / 150 = 0.4 s, so the carried L8 gives 0.2 s, and staccato
  // sounds 3/4 of that.
  EXPECT_DOUBLE_EQ(second.notes[0].lengthSeconds, 0.2);
  EXPECT_DOUBLE_EQ(second.notes[0].soundingSeconds, 0.15);
  EXPECT_EQ(second.notes[0].mode, MusicMode::Background);
  // Each note keeps the mode in force where it stands, so MF changes D but not the C before it.
  EXPECT_EQ(second.notes[1].mode, MusicMode::Foreground);
  EXPECT_EQ(second.settings.mode, MusicMode::Foreground);
}

}  // namespace
}  // namespace kemt
