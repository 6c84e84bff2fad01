// The audio mixer: the speaker's band-limited square wave, the card's blocks
// (joins, rates, level, halt), silence as exact zeros, output that does not
// depend on how rendering is split, and nothing kept while nobody listens.
#include "platform/sound/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace kemt {
namespace {

// Machine times in these tests are whole microseconds, so 200 * MILLI is 200,000. Block starts and
// rates are given in seconds and hertz instead.
constexpr std::int64_t MILLI = 1000;
constexpr std::int64_t SECOND = 1'000'000;
// How far the converters spread a step, in frames, with a margin.
constexpr std::int64_t SPREAD_FRAMES = 25;

// The output frame at which machine time `micros` sounds.
std::int64_t heardAt(std::int64_t micros) { return frameOfMicros(micros) + AudioMixer::DELAY_FRAMES; }

// Rendering carries on from the previous call, so the result holds just the frames added since
// then. After an earlier render, an index from heardAt must have the frames already taken
// subtracted.
std::vector<std::int16_t> renderTo(AudioMixer& mixer, std::int64_t micros) {
  std::vector<std::int16_t> frames;
  mixer.renderUntil(micros, frames);
  return frames;
}

// Zero crossings, counting only swings beyond the filter's small ripples.
int signChanges(const std::vector<std::int16_t>& frames, std::int64_t from, std::int64_t to) {
  constexpr int SWING = 1000;
  int changes = 0;
  int sign = 0;
  for (std::int64_t i = from; i < to; ++i) {
    // This gives 1, -1, or 0 inside the dead band. The samples 1500, 200, -1500 read as 1, 0, -1
    // and count as one change, because a 0 leaves the last sign standing.
    const int now = (frames[i] > SWING) - (frames[i] < -SWING);
    if (now != 0 && sign != 0 && now != sign) ++changes;
    if (now != 0) sign = now;
  }
  return changes;
}

// Silence means exact zeros, with no tolerance for a decaying tail. The start must not lie past
// the end of the frames; a start right at the end passes with nothing checked.
bool silentFrom(const std::vector<std::int16_t>& frames, std::int64_t from) {
  return std::all_of(frames.begin() + from, frames.end(), [](std::int16_t value) { return value == 0; });
}

std::vector<std::uint8_t> constantSamples(std::size_t count, std::uint8_t value) {
  return std::vector<std::uint8_t>(count, value);
}

// Two sines around the midpoint 128 stay within 18 and 238, so the cast to eight bits does not
// wrap. The values keep changing, so a sample lost or doubled at a join would alter the output.
std::vector<std::uint8_t> wavySamples(std::size_t count) {
  std::vector<std::uint8_t> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = std::uint8_t(128 + std::lround(90 * std::sin(double(i) * 0.07) + 20 * std::sin(double(i) * 1.3)));
  return samples;
}

// The card at its power-on volume (CCh: 12/15) with the DSP speaker on.
AudioMixer& cardReady(AudioMixer& mixer) {
  // The speaker is switched on before listening begins, so the tests that use this also rely on
  // that setting carrying over. The same mixer is returned to let a block be chained on.
  mixer.cardSpeaker(0, true);
  mixer.listen(0);
  return mixer;
}

TEST(AudioMixer, SpeakerToneHasItsCyclesAndAmplitudeThenExactSilence) {
  AudioMixer mixer;
  mixer.listen(0);
  mixer.speakerTone(0, 440);
  mixer.speakerTone(SECOND, 0);
  const auto frames = renderTo(mixer, SECOND + 200 * MILLI);
  ASSERT_EQ(frames.size(), std::size_t(frameOfMicros(SECOND + 200 * MILLI)));

  // A square wave crosses zero twice in a cycle, so 440 Hz for one second gives about 880 changes.
  EXPECT_NEAR(signChanges(frames, 0, heardAt(SECOND) + SPREAD_FRAMES), 2 * 440, 1);
  std::vector<int> magnitudes;
  for (std::int64_t i = heardAt(0); i < heardAt(SECOND); ++i) magnitudes.push_back(std::abs(frames[i]));
  // The median reads the flat top of the wave, which the few frames on the edges hardly move. The
  // maximum then allows up to 20 percent of overshoot at those edges. Partial ordering is enough
  // for both, as no element is dropped.
  std::nth_element(magnitudes.begin(), magnitudes.begin() + magnitudes.size() / 2, magnitudes.end());
  EXPECT_NEAR(magnitudes[magnitudes.size() / 2], 8192, 80);
  EXPECT_LT(*std::max_element(magnitudes.begin(), magnitudes.end()), 8192 * 1.2);
  // Nothing before the tone's delayed start; exact zeros once it has died away.
  EXPECT_TRUE(std::all_of(frames.begin(), frames.begin() + heardAt(0) - SPREAD_FRAMES,
                          [](std::int16_t value) { return value == 0; }));
  EXPECT_TRUE(silentFrom(frames, heardAt(SECOND) + SPREAD_FRAMES));
}

TEST(AudioMixer, SilentAndInaudibleSpeakerGiveExactZeros) {
  // Besides zero, these are tones too high to hear, a negative value and NaN, for which ordered
  // comparisons are false. A new mixer for each keeps one case's output out of the next.
  for (const double frequencyHz : {0.0, 25000.0, 1193180.0, -440.0, std::nan("")}) {
    AudioMixer mixer;
    mixer.listen(0);
    mixer.speakerTone(10 * MILLI, frequencyHz);
    const auto frames = renderTo(mixer, 300 * MILLI);
    EXPECT_TRUE(silentFrom(frames, 0)) << frequencyHz;
  }
}

TEST(AudioMixer, CardBlockLastsItsLengthFromItsFrameAtItsLevel) {
  const struct {
    double rateHz;
    std::size_t samples;
  } cases[] = {{22222, 2222}, {11111.1, 5000}, {8000, 800}, {45454.5, 4545}, {3906.25, 400}};
  constexpr double START_SECONDS = 0.1;
  // Samples are centred on 128, so 228 is 100 above it: 100 * 128 = 12800, and 12/15 of that is
  // 10240.
  constexpr int LEVEL = 100 * 128 * 12 / 15;  // sample 228, volume CCh
  for (const auto& c : cases) {
    AudioMixer mixer;
    cardReady(mixer).cardBlock(START_SECONDS, c.rateHz, constantSamples(c.samples, 228));
    const auto frames = renderTo(mixer, SECOND);
    std::int64_t first = -1;
    std::int64_t loud = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // Counting frames above half the level measures from the middle of the rise to the middle of
      // the fall, so the filter's slopes do not change the length.
      if (frames[i] <= LEVEL / 2) continue;
      if (first < 0) first = std::int64_t(i);
      ++loud;
    }
    // The rise is half way up half a sample before the first sample, which
    // sounds within the frame of its start.
    const double framesPerSample = AudioMixer::RATE_HZ / c.rateHz;
    // At 8000 Hz one sample spans 5.5125 frames, so 800 samples last 4410 frames and the rise is
    // expected about 2.8 frames before the block's start.
    const double lengthFrames = double(c.samples) * framesPerSample;
    EXPECT_NEAR(first, frameOfSeconds(START_SECONDS) + AudioMixer::DELAY_FRAMES - framesPerSample / 2, 2)
        << c.rateHz;
    EXPECT_NEAR(loud, lengthFrames, 2) << c.rateHz;
    EXPECT_NEAR(frames[std::size_t(first + lengthFrames / 2)], LEVEL, LEVEL * 0.003) << c.rateHz;
    // The ringing is measured in samples of the slower side: card samples when they are longer
    // than a frame, otherwise output frames. At 45454.5 Hz a sample is shorter than a frame, so
    // the factor stays 1.
    const double ringFrames = Resampler::REACH_SAMPLES * std::max(framesPerSample, 1.0);
    EXPECT_TRUE(silentFrom(frames, first + std::int64_t(lengthFrames + ringFrames))) << c.rateHz;
  }
}

TEST(AudioMixer, JoinedBlocksSoundAsOneBlock) {
  constexpr double RATE_HZ = 1'000'000.0 / (256 - 211);  // 22222 Hz
  const auto samples = wavySamples(5000);
  AudioMixer whole;
  cardReady(whole).cardBlock(0.05, RATE_HZ, samples);
  AudioMixer joined;
  cardReady(joined).cardBlock(0.05, RATE_HZ, {samples.begin(), samples.begin() + 3000});
  // Reported as the card does: while the first block still sounds.
  const auto first = renderTo(joined, 150 * MILLI);
  // The first 3000 samples last 135 ms, so this block starts at 185 ms, after the 150 ms already
  // rendered. The exact comparison below means the join may not restart the filter or shift by a
  // fraction of a frame.
  joined.cardBlock(0.05 + 3000 / RATE_HZ, RATE_HZ, {samples.begin() + 3000, samples.end()});
  auto rest = renderTo(joined, 400 * MILLI);
  std::vector<std::int16_t> all = first;
  all.insert(all.end(), rest.begin(), rest.end());
  EXPECT_EQ(all, renderTo(whole, 400 * MILLI));
}

TEST(AudioMixer, BlockAtAnotherRateStartsAfterThePreviousOneEnds) {
  AudioMixer mixer;
  cardReady(mixer).cardBlock(0.05, 22222, constantSamples(2222, 228));
  mixer.cardBlock(0.05 + 2222 / 22222.0, 11025, constantSamples(1102, 228));
  const auto frames = renderTo(mixer, 500 * MILLI);
  const auto loud = std::count_if(frames.begin(), frames.end(), [](std::int16_t value) { return value > 5000; });
  // 2222 samples at 22222 Hz fill about 4410 frames, and 1102 at 11025 Hz fill 4408. A gap or an
  // overlap at the change of rate would show in the sum.
  EXPECT_NEAR(loud, 4410 + 4408, 3);
  EXPECT_NEAR(frames[std::size_t(frameOfSeconds(0.2) + AudioMixer::DELAY_FRAMES)], 10240, 30);
}

TEST(AudioMixer, VolumeAndDspSpeakerScaleTheCardAtTheirFrames) {
  const struct {
    bool speakerOn;
    std::uint8_t volume;
    int level;
  } cases[] = {{true, 0xFF, 12800}, {true, 0xCC, 10240}, {true, 0xF0, 12800}, {true, 0x0F, 0}, {false, 0xFF, 0}};
  // Only the high four bits of the volume affect the level here: F0h sounds as loud as FFh, and
  // 0Fh is silent. For a level of 0 the tolerance is also 0, so the check is exact.
  for (const auto& c : cases) {
    AudioMixer mixer;
    mixer.listen(0);
    mixer.cardSpeaker(0, c.speakerOn);
    mixer.masterVolume(0, c.volume);
    mixer.cardBlock(0.0, 22222, constantSamples(4444, 228));
    const auto frames = renderTo(mixer, 100 * MILLI);
    EXPECT_NEAR(frames[heardAt(100 * MILLI) / 2], c.level, c.level * 0.003) << int(c.volume);
    if (c.level == 0) {
      EXPECT_TRUE(silentFrom(frames, 0)) << int(c.volume);
    }
  }

  AudioMixer mixer;
  cardReady(mixer).cardBlock(0.0, 22222, constantSamples(22222, 228));
  mixer.masterVolume(200 * MILLI, 0x88);
  mixer.cardSpeaker(300 * MILLI, false);
  const auto frames = renderTo(mixer, SECOND);
  EXPECT_NEAR(frames[heardAt(200 * MILLI) - 1], 10240, 30);
  // Volume 88h is 8/15 of 12800, about 6827. The frame just before still has the old level, so the
  // change falls on one frame without a ramp.
  EXPECT_NEAR(frames[heardAt(200 * MILLI)], 6827, 20);
  EXPECT_NE(frames[heardAt(300 * MILLI) - 1], 0);
  // Switching the DSP speaker off gives zeros from its very frame, unlike a halt, which fades.
  EXPECT_TRUE(silentFrom(frames, heardAt(300 * MILLI)));
}

TEST(AudioMixer, HaltFadesOutAndDropsWhatWasScheduled) {
  AudioMixer mixer;
  cardReady(mixer).cardBlock(0.0, 22222, constantSamples(2222, 228));
  mixer.cardBlock(0.1, 22222, constantSamples(2222, 228));  // joined, queued behind
  renderTo(mixer, 30 * MILLI);
  mixer.cardHalt(50 * MILLI);
  auto frames = renderTo(mixer, 400 * MILLI);
  // The first render took the frames up to 30 ms, so they are subtracted to find the halt within
  // the second result.
  const std::int64_t halted = heardAt(50 * MILLI) - frameOfMicros(30 * MILLI);
  EXPECT_NEAR(frames[halted - 1], 10240, 30);
  EXPECT_GT(frames[halted + CardTrack::FADE_FRAMES / 2], 2000);
  EXPECT_LT(frames[halted + CardTrack::FADE_FRAMES / 2], 8000);
  // The second block would have sounded from 100 to 200 ms, inside this render, so silence up to
  // the end also shows that the halt dropped it.
  EXPECT_TRUE(silentFrom(frames, halted + CardTrack::FADE_FRAMES));

  // A block that starts after the halt plays.
  mixer.cardBlock(0.45, 22222, constantSamples(2222, 228));
  frames = renderTo(mixer, 700 * MILLI);
  EXPECT_NEAR(frames[heardAt(500 * MILLI) - frameOfMicros(400 * MILLI)], 10240, 30);
}

TEST(AudioMixer, BlockThatStartsWhileAnotherSoundsCutsItOff) {
  AudioMixer mixer;
  cardReady(mixer).cardBlock(0.0, 22222, constantSamples(22222, 228));
  mixer.cardBlock(0.5, 11025, constantSamples(11025, 178));
  const auto frames = renderTo(mixer, 1600 * MILLI);
  // Before the cut: the old level and the faint start of the new block's rise.
  EXPECT_NEAR(frames[heardAt(500 * MILLI) - 30], 10240, 300);
  // The first block would have lasted until 1 s. At 900 ms a mix of both would read about 15360,
  // while the new block alone, 50 above the midpoint, reads 5120. It ends at 1.5 s, just after the
  // last probe.
  for (const std::int64_t micros : {510 * MILLI, 900 * MILLI, 1490 * MILLI})
    EXPECT_NEAR(frames[heardAt(micros)], 50 * 128 * 12 / 15, 20) << micros;
}

// The reports of a run that uses everything, each at its machine time.
struct Report {
  std::int64_t micros;
  std::function<void(AudioMixer&)> apply;
};

std::vector<Report> busyRun() {
  std::vector<Report> reports;
  const auto tone = [&](std::int64_t micros, double hz) {
    // The time and frequency are captured by value because the report is applied long after this
    // call has returned.
    reports.push_back({micros, [=](AudioMixer& m) { m.speakerTone(micros, hz); }});
  };
  tone(10 * MILLI, 440);
  tone(123'457, 1000);
  tone(200 * MILLI, 0);
  tone(250 * MILLI, 30000);
  tone(400 * MILLI, 261.63);
  tone(401 * MILLI, 261.63);
  tone(700 * MILLI, 0);
  reports.push_back({0, [](AudioMixer& m) { m.cardSpeaker(0, true); }});
  // Joined blocks, each reported 10 µs before the previous one ends.
  const auto blocks = [&](double startSeconds, double rateHz, int count, std::size_t length) {
    for (int i = 0; i < count; ++i) {
      const double start = startSeconds + double(i) * double(length) / rateHz;
      // A following block has to be queued before the one ahead runs out. In the first series the
      // second block starts at 65 ms and is reported at about 64.99 ms.
      const auto micros = std::int64_t(start * SECOND) - (i == 0 ? 0 : 10);
      reports.push_back({micros, [=](AudioMixer& m) { m.cardBlock(start, rateHz, wavySamples(length)); }});
    }
  };
  blocks(0.02, 1'000'000.0 / (256 - 211), 6, 1000);
  blocks(0.35, 3906.25, 3, 300);
  blocks(0.6, 11111.1, 2, 1500);
  reports.push_back({150 * MILLI, [](AudioMixer& m) { m.masterVolume(150 * MILLI, 0xFF); }});
  // This cuts off the first block of the last series, which would run from 600 to 735 ms. The
  // second is reported after the halt, so it still plays until the speaker goes off at 800 ms.
  reports.push_back({620 * MILLI, [](AudioMixer& m) { m.cardHalt(620 * MILLI); }});
  reports.push_back({800 * MILLI, [](AudioMixer& m) { m.cardSpeaker(800 * MILLI, false); }});
  // Reports must be applied in time order. The stable sort keeps any with equal times in the order
  // they were added.
  std::stable_sort(reports.begin(), reports.end(), [](const Report& a, const Report& b) { return a.micros < b.micros; });
  return reports;
}

TEST(AudioMixer, OutputDoesNotDependOnHowRenderingIsSplit) {
  constexpr std::int64_t END = SECOND;
  AudioMixer atOnce;
  atOnce.listen(0);
  for (const Report& report : busyRun()) report.apply(atOnce);
  const auto expected = renderTo(atOnce, END);
  // Two silent outputs would also compare equal, so the reference run must contain sound.
  ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), [](std::int16_t value) { return value != 0; }));

  // The 10 µs step is shorter than a frame, so many calls complete none. The 997 µs step keeps
  // landing at different points within a frame, and 10 ms spans hundreds of frames.
  for (const std::int64_t stepMicros : {std::int64_t(10), std::int64_t(997), 10 * MILLI}) {
    AudioMixer inSteps;
    inSteps.listen(0);
    std::vector<std::int16_t> frames;
    std::int64_t now = 0;
    for (const Report& report : busyRun()) {
      // Rendering reaches the report's own time before the report is applied. The step grid can
      // then lag behind, so a later call may ask for a time already rendered, which must add no
      // frames.
      for (; now + stepMicros <= report.micros; now += stepMicros) inSteps.renderUntil(now, frames);
      inSteps.renderUntil(report.micros, frames);
      report.apply(inSteps);
    }
    for (; now <= END; now += stepMicros) inSteps.renderUntil(now, frames);
    inSteps.renderUntil(END, frames);
    EXPECT_EQ(frames, expected) << stepMicros;
  }
}

TEST(AudioMixer, KeepsNothingBeforeListeningAndStaysBoundedAfter) {
  AudioMixer mixer;
  for (int i = 0; i < 100'000; ++i) {
    mixer.speakerTone(i, 200 + i % 7);
    mixer.masterVolume(i, std::uint8_t(i));
    mixer.cardSpeaker(i, i % 2 == 0);
    mixer.cardBlock(i * 1e-6, 22222, constantSamples(100, 228));
  }
  // Four reports in each of 100,000 rounds leave nothing queued, and rendering before listening
  // yields no frames.
  EXPECT_EQ(mixer.queued(), 0u);
  EXPECT_TRUE(renderTo(mixer, SECOND).empty());

  // The speaker's tone carries into listening; the card's blocks do not.
  mixer.speakerTone(SECOND, 440);
  mixer.cardSpeaker(SECOND, true);
  mixer.listen(SECOND);
  std::size_t frames = 0;
  std::size_t mostQueued = 0;
  for (std::int64_t now = SECOND; now < 21 * SECOND; now += 10 * MILLI) {
    mixer.speakerTone(now, 300 + double(now / MILLI % 500));
    mixer.masterVolume(now, std::uint8_t(now / MILLI));
    // 222 samples at 22222 Hz last just under the 10 ms step, so the blocks do not pile up by
    // themselves. What could grow is the record of reports already rendered.
    mixer.cardBlock(double(now) / SECOND, 22222, constantSamples(222, 228));
    frames += renderTo(mixer, now + 10 * MILLI).size();
    mostQueued = std::max(mostQueued, mixer.queued());
  }
  // Frames count from the moment listening starts, so 20 seconds in 2000 calls must add up
  // exactly, with none lost or doubled between calls.
  EXPECT_EQ(frames, std::size_t(20 * AudioMixer::RATE_HZ));
  // The loop makes 6000 reports, so staying below 1000 requires rendered ones to be released along
  // the way.
  EXPECT_LT(mostQueued, 1000u);
}

}  // namespace
}  // namespace kemt
