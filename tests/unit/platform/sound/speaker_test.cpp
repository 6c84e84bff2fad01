// The speaker service: notes and tones queued on machine time and played
// through the PC speaker at their own times, the background queue's room,
// and the music settings that strings leave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/sound/speaker.h"

namespace kemt {
namespace {

constexpr double TICK_SECONDS = 65536.0 / 1193180.0;

class SpeakerTest : public ::testing::Test {
 protected:
  // The changes the queue asks for, in order, as the machine time of each;
  // the speaker is advanced to each one exactly.
  std::vector<std::int64_t> changeTimes() {
    std::vector<std::int64_t> times;
    while (speaker.nextChangeMicros() != Clock::NEVER) {
      times.push_back(speaker.nextChangeMicros());
      speaker.advance(times.back());
    }
    return times;
  }

  Clock clock{ClockMode::Virtual, 0, {}};
  AudioMixer mixer;
  PcSpeaker device{clock, mixer};
  Speaker speaker{clock, device};
};

TEST_F(SpeakerTest, AToneSoundsForItsTicksAndStopsExactlyAtItsEnd) {
  const std::int64_t end = speaker.tone(440, 18);
  EXPECT_EQ(end, std::llround(18 * TICK_SECONDS * 1e6));  // about one second
  EXPECT_EQ(speaker.queued(), 1u);
  EXPECT_FALSE(device.sounding());  // nothing plays before the speaker is advanced

  speaker.advance(0);
  EXPECT_NEAR(device.frequencyHz(), 440, 0.1);
  speaker.advance(end - 1);
  EXPECT_TRUE(device.sounding());
  EXPECT_EQ(speaker.nextChangeMicros(), end);
  speaker.advance(end);
  EXPECT_FALSE(device.sounding());
  EXPECT_EQ(speaker.queued(), 0u);
  EXPECT_EQ(speaker.nextChangeMicros(), Clock::NEVER);
  EXPECT_EQ(speaker.tones(), 1u);
  EXPECT_EQ(speaker.lastTone().lengthTicks, 18);
}

TEST_F(SpeakerTest, NotesChangeAtTheirOwnTimesEvenWhenAdvancedLate) {
  ASSERT_EQ(speaker.play("MB C D").error, MusicStringError::None);
  // Quarter notes of 0.5 s, sounding 7/8: C starts, falls silent, D starts, ...
  EXPECT_EQ(changeTimes(), (std::vector<std::int64_t>{0, 437'500, 500'000, 937'500, 1'000'000}));

  // Advanced once, long after the first note ended, the second one sounds.
  clock.jumpTo(2'000'000);
  speaker.play("C D");
  speaker.advance(2'600'000);
  EXPECT_NEAR(device.frequencyHz(), 587.33, 0.2);
  EXPECT_EQ(speaker.nextChangeMicros(), 2'937'500);
  EXPECT_EQ(speaker.queued(), 1u);
}

TEST_F(SpeakerTest, LegatoNotesJoinWithoutSilenceAndStaccatoStopsEarly) {
  speaker.play("ML C D");
  speaker.advance(499'999);
  EXPECT_NEAR(device.frequencyHz(), 523.25, 0.2);
  speaker.advance(500'000);
  EXPECT_NEAR(device.frequencyHz(), 587.33, 0.2);

  speaker.play("MS C");  // after D, at 1 s
  speaker.advance(1'374'999);
  EXPECT_TRUE(device.sounding());
  speaker.advance(1'375'000);
  EXPECT_FALSE(device.sounding());
}

TEST_F(SpeakerTest, QueuedThingsFollowEachOtherAndTheBeepIsOne) {
  speaker.play("P8");
  const std::int64_t toneEnd = speaker.tone(1000, 1);
  speaker.beep();
  EXPECT_EQ(speaker.beeps(), 1u);
  EXPECT_EQ(speaker.queued(), 3u);
  EXPECT_EQ(toneEnd, std::llround((0.25 + TICK_SECONDS) * 1e6));
  EXPECT_EQ(speaker.endMicros(), std::llround((0.5 + TICK_SECONDS) * 1e6));
  speaker.advance(toneEnd);
  EXPECT_DOUBLE_EQ(device.frequencyHz(), 1193180.0 / 1491);  // the divisor nearest 800 Hz

  // Once the queue has run out, the next tone starts now.
  clock.jumpTo(10'000'000);
  speaker.advance(10'000'000);
  EXPECT_EQ(speaker.tone(1000, 1), 10'000'000 + std::llround(TICK_SECONDS * 1e6));
}

TEST_F(SpeakerTest, TonesTheTimerCannotMakeOrNobodyHearsAreSilences) {
  for (const double frequencyHz : {0.0, -440.0, 18.0, 20001.0, 32767.0,
                                   std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(frequencyHz);
    const std::int64_t start = clock.nowMicros();
    const std::int64_t end = speaker.tone(frequencyHz, 2);
    EXPECT_EQ(end - start, std::llround(2 * TICK_SECONDS * 1e6));
    speaker.advance(start);
    EXPECT_FALSE(device.sounding());
    clock.jumpTo(end);
    speaker.advance(end);
  }
  // Lengths that are no length queue nothing that lasts.
  const std::int64_t now = clock.nowMicros();
  EXPECT_EQ(speaker.tone(440, -5), now);
  EXPECT_EQ(speaker.tone(440, std::numeric_limits<double>::quiet_NaN()), now);
  EXPECT_EQ(speaker.tone(440, std::numeric_limits<double>::infinity()) - now,
            std::llround(Speaker::LONGEST_TONE_SECONDS * 1e6));
}

TEST_F(SpeakerTest, TheBackgroundQueueHasRoomForThirtyTwoNotes) {
  speaker.play("MB L64 " + std::string(31, 'C'));
  EXPECT_EQ(speaker.queueFullUntilMicros(), 0);
  speaker.play("D");
  EXPECT_EQ(speaker.queued(), 32u);
  EXPECT_EQ(speaker.queueFullUntilMicros(), 0);
  // Each sixty-fourth note lasts 31250 µs; with 35 queued, the third one's
  // end leaves room.
  speaker.play("EFG");
  EXPECT_EQ(speaker.queueFullUntilMicros(), 3 * 31'250);
  speaker.advance(3 * 31'250);
  EXPECT_EQ(speaker.queued(), 32u);
  EXPECT_EQ(speaker.queueFullUntilMicros(), 0);
}

TEST_F(SpeakerTest, ABadStringQueuesNothingAndChangesNoSetting) {
  speaker.play("O2 L8 MB C");
  const MusicSettings before = speaker.settings();
  const PlayResult result = speaker.play("O5 L16 T200 C D X");
  EXPECT_EQ(result.error, MusicStringError::UnknownElement);
  EXPECT_EQ(result.errorOffset, 16u);
  EXPECT_EQ(speaker.settings(), before);
  EXPECT_EQ(speaker.queued(), 1u);

  const PlayResult good = speaker.play("C MF D MB E");
  EXPECT_EQ(good.foregroundEndMicros, 3 * 250'000);  // D's end
  EXPECT_EQ(good.endMicros, 4 * 250'000);
}

}  // namespace
}  // namespace kemt
