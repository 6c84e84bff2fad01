#include "host/audio_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kemt {
namespace {

TEST(AudioQueueTest, AStallIsRefilledOrCutAtOnceAndASteadyQueueIsLeftAlone) {
  struct Case {
    std::size_t queued, added;
    QueueCorrection expected;
  };
  const Case cases[] = {
      {TARGET_TROUGH_FRAMES, 88, {}},                                    // steady: a service's worth joins
      {FLOODED_FRAMES - 100, 100, {}},                                   // at the flood level, still kept
      {0, 4410, {.dropFrames = 4410 - REFILL_FRAMES}},                   // after a stall: only the newest play
      {5000, 88, {.dropFrames = 88}},                                    // far too much queued: the new frames go
      {100, 88, {.padFrames = REFILL_FRAMES - 188}},                     // running dry: held up to the refill
      {0, 0, {.padFrames = REFILL_FRAMES}},
  };
  for (const Case& c : cases) {
    QueueLevelControl control;
    const QueueCorrection correction = control.correctionFor(c.queued, c.added);
    EXPECT_EQ(correction.dropFrames, c.expected.dropFrames) << c.queued << " queued, " << c.added << " added";
    EXPECT_EQ(correction.padFrames, c.expected.padFrames) << c.queued << " queued, " << c.added << " added";
    EXPECT_EQ(correction.leaveOutFrames + correction.repeatFrames, 0u) << c.queued << " queued";
  }
}

// A device whose clock runs apart from the host's by `drift` takes a buffer
// every 10 ms of its own time while the window adds the machine's frames
// every 2 ms of host time, for a minute. Once settled the queue never runs
// dry, never needs a stall's correction and keeps its trough within bounds.
TEST(AudioQueueTest, TheQueueFollowsADriftingDeviceWithoutRunningDryOrGrowing) {
  for (const double drift : {-0.015, -0.009, 0.0, 0.004, 0.009, 0.015}) {
    QueueLevelControl control;
    std::int64_t queued = std::int64_t(REFILL_FRAMES), framesTaken = 0;
    const std::int64_t pullMicros = std::int64_t(10'000 * (1 + drift));
    std::int64_t nextPull = pullMicros, underruns = 0, stallCorrections = 0, changes = 0;
    std::int64_t lowestAfterPull = INT64_MAX, highest = 0;
    constexpr std::int64_t SETTLED_MICROS = 10'000'000;
    for (std::int64_t micros = 2'000; micros <= 60'000'000; micros += 2'000) {
      while (nextPull <= micros) {
        if (queued < std::int64_t(DEVICE_BUFFER_FRAMES)) ++underruns;
        queued = std::max<std::int64_t>(queued - std::int64_t(DEVICE_BUFFER_FRAMES), 0);
        if (nextPull > SETTLED_MICROS) lowestAfterPull = std::min(lowestAfterPull, queued);
        nextPull += pullMicros;
      }
      const std::int64_t frames = micros * 44'100 / 1'000'000 - framesTaken;
      framesTaken += frames;
      const QueueCorrection correction = control.correctionFor(std::size_t(queued), std::size_t(frames));
      queued += frames - std::int64_t(correction.dropFrames) + std::int64_t(correction.padFrames) -
                std::int64_t(correction.leaveOutFrames) + std::int64_t(correction.repeatFrames);
      if (micros <= SETTLED_MICROS) continue;
      highest = std::max(highest, queued);
      stallCorrections += correction.dropFrames + correction.padFrames > 0;
      changes += std::int64_t(correction.leaveOutFrames + correction.repeatFrames);
    }
    EXPECT_EQ(underruns, 0) << "drift " << drift;
    EXPECT_EQ(stallCorrections, 0) << "drift " << drift;
    EXPECT_GE(lowestAfterPull, std::int64_t(LOWEST_TROUGH_FRAMES) - 100) << "drift " << drift;
    EXPECT_LE(highest, std::int64_t(HIGHEST_TROUGH_FRAMES + DEVICE_BUFFER_FRAMES + 200)) << "drift " << drift;
    // The changes make up for the drift and hardly more: 50 s at 44100 frames a second.
    EXPECT_LE(changes, std::int64_t(50 * 44'100 * (std::abs(drift) + 0.002))) << "drift " << drift;
  }
}

TEST(AudioQueueTest, ChangesAreSpreadEvenlyOverTheFrames) {
  struct Case {
    std::size_t leaveOut, repeat;
    std::vector<std::int16_t> expected;
  };
  const std::vector<std::int16_t> frames = {1, 2, 3, 4, 5, 6};
  const Case cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 6}},
      {2, 0, {1, 2, 4, 5}},
      {0, 2, {1, 2, 3, 3, 4, 5, 6, 6}},
      {0, 9, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},  // at most one change per frame
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> out = {-1};
    spreadChanges(frames, c.leaveOut, c.repeat, out);
    std::vector<std::int16_t> expected = {-1};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << c.leaveOut << " left out, " << c.repeat << " repeated";
  }
}

}  // namespace
}  // namespace kemt
