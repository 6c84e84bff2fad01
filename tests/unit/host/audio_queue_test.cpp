#include "host/audio_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kemt {
namespace {

TEST(AudioQueueTest, AStallIsRefilledOrCutAtOnceAndASteadyQueueIsLeftAlone) {
  const std::size_t refill = SHORTEST_TROUGH_FRAMES + DEVICE_BUFFER_FRAMES / 2;
  struct Case {
    std::size_t queued, added;
    QueueCorrection expected;
  };
  const Case cases[] = {
      {SHORTEST_TROUGH_FRAMES, 88, {}},                  // steady: a service's worth joins
      {refill + FLOOD_FRAMES - 100, 100, {}},            // at the flood level, still kept
      {SHORTEST_TROUGH_FRAMES, 4410, {}},                // a busy machine's jump of 100 ms: kept
      {0, 13230, {.dropFrames = 13230 - refill}},        // after a stall: only the newest play
      {8000, 88, {.dropFrames = 88}},                    // far too much queued: the new frames go
      {100, 88, {.padFrames = refill + DEEPEN_FRAMES - 188}},  // running dry: held up to a deeper refill
      {0, 0, {.padFrames = refill + DEEPEN_FRAMES}},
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
// every 10 ms of its own time; every 2 ms of host time the window adds the
// frames of the machine time that passed (`machineMicros` of host time).
struct QueueRun {
  explicit QueueRun(double drift) : pullMicros(std::int64_t(10'000 * (1 + drift))), nextPull(pullMicros) {}

  // Runs up to host time `untilMicros`, counting what happens after `countFromMicros`.
  void runUntil(std::int64_t untilMicros, std::int64_t countFromMicros,
                const std::function<std::int64_t(std::int64_t)>& machineMicros) {
    for (; hostMicros <= untilMicros; hostMicros += 2'000) {
      const bool counted = hostMicros > countFromMicros;
      while (nextPull <= hostMicros) {
        if (counted && queued < std::int64_t(DEVICE_BUFFER_FRAMES)) ++underruns;
        queued = std::max<std::int64_t>(queued - std::int64_t(DEVICE_BUFFER_FRAMES), 0);
        if (counted) lowestAfterPull = std::min(lowestAfterPull, queued);
        nextPull += pullMicros;
      }
      const std::int64_t frames = machineMicros(hostMicros) * 44'100 / 1'000'000 - framesTaken;
      framesTaken += frames;
      const QueueCorrection correction = control.correctionFor(std::size_t(queued), std::size_t(frames));
      queued += frames - std::int64_t(correction.dropFrames) + std::int64_t(correction.padFrames) -
                std::int64_t(correction.leaveOutFrames) + std::int64_t(correction.repeatFrames);
      if (!counted) continue;
      highest = std::max(highest, queued);
      stallCorrections += correction.dropFrames + correction.padFrames > 0;
      changes += std::int64_t(correction.leaveOutFrames + correction.repeatFrames);
    }
  }

  QueueLevelControl control;
  const std::int64_t pullMicros;
  std::int64_t nextPull, hostMicros = 2'000;
  std::int64_t queued = std::int64_t(SHORTEST_TROUGH_FRAMES + DEVICE_BUFFER_FRAMES / 2), framesTaken = 0;
  std::int64_t underruns = 0, stallCorrections = 0, changes = 0;
  std::int64_t lowestAfterPull = INT64_MAX, highest = 0;
};

std::int64_t onTime(std::int64_t hostMicros) { return hostMicros; }

// Once settled the queue never runs dry, never needs a stall's correction,
// keeps its trough at the shortest target and changes hardly more frames than the drift asks.
TEST(AudioQueueTest, TheQueueFollowsADriftingDeviceWithoutRunningDryOrGrowing) {
  for (const double drift : {-0.015, -0.009, 0.0, 0.004, 0.009, 0.015}) {
    QueueRun run(drift);
    run.runUntil(60'000'000, 10'000'000, onTime);
    EXPECT_EQ(run.underruns, 0) << "drift " << drift;
    EXPECT_EQ(run.stallCorrections, 0) << "drift " << drift;
    EXPECT_EQ(run.control.targetTroughFrames(), SHORTEST_TROUGH_FRAMES) << "drift " << drift;
    EXPECT_GE(run.lowestAfterPull, std::int64_t(SHORTEST_TROUGH_FRAMES - LOW_BAND_FRAMES) - 100) << "drift " << drift;
    EXPECT_LE(run.highest, std::int64_t(SHORTEST_TROUGH_FRAMES + HIGH_BAND_FRAMES + DEVICE_BUFFER_FRAMES + 200))
        << "drift " << drift;
    EXPECT_LE(run.changes, std::int64_t(50 * 44'100 * (std::abs(drift) + 0.002))) << "drift " << drift;
  }
}

// A busy machine whose time falls behind the host's by 5 % until it is 90 ms
// behind and then jumps to the host's: after the first seconds its sound
// plays on without running dry and without a cut, and once the machine
// keeps time again the queue comes back to about the shortest target.
TEST(AudioQueueTest, AMachineThatLagsAndCatchesUpDeepensTheQueueAndItComesBackWhenSteady) {
  const auto lagging = [](std::int64_t hostMicros) {
    const std::int64_t sinceJump = hostMicros % 1'800'000;  // 5 % of 1.8 s is 90 ms
    return hostMicros - sinceJump / 20;
  };
  QueueRun run(0.004);
  run.runUntil(40'000'000, 10'000'000, lagging);
  EXPECT_EQ(run.underruns, 0);
  EXPECT_EQ(run.stallCorrections, 0);
  EXPECT_GT(run.control.targetTroughFrames(), SHORTEST_TROUGH_FRAMES);
  std::int64_t lag = 40'000'000 - lagging(40'000'000);  // the machine goes on this far behind
  run.highest = 0;
  run.runUntil(80'000'000, 60'000'000, [lag](std::int64_t hostMicros) { return hostMicros - lag; });
  EXPECT_EQ(run.underruns, 0);
  EXPECT_EQ(run.stallCorrections, 0);
  EXPECT_LE(run.control.targetTroughFrames(), SHORTEST_TROUGH_FRAMES + LOW_BAND_FRAMES);
  EXPECT_LE(run.highest, std::int64_t(SHORTEST_TROUGH_FRAMES + HIGH_BAND_FRAMES + DEVICE_BUFFER_FRAMES + 200));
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
