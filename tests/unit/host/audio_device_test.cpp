#include "host/audio_device.h"

#include <gtest/gtest.h>

namespace kemt {
namespace {

TEST(AudioDeviceTest, TheQueueIsCorrectedTowardItsTargetOnlyOutsideItsLimits) {
  struct Case {
    std::size_t queued, added, drop, pad;
  };
  const Case cases[] = {
      {TARGET_QUEUED_FRAMES - 88, 88, 0, 0},             // steady: a service's worth joins the target
      {HIGHEST_QUEUED_FRAMES - 100, 100, 0, 0},          // at the highest level, still kept
      {1300, 800, 2100 - TARGET_QUEUED_FRAMES, 0},       // above it: back to the target
      {0, 4410, 4410 - TARGET_QUEUED_FRAMES, 0},         // after a stall: only the newest 30 ms play
      {5000, 88, 88, 0},                                 // far too much queued: the new frames go
      {LOWEST_QUEUED_FRAMES, 0, 0, 0},                   // at the lowest level, no padding yet
      {100, 88, 0, TARGET_QUEUED_FRAMES - 188},          // running dry: padded back to the target
      {0, 0, 0, TARGET_QUEUED_FRAMES},
  };
  for (const Case& c : cases) {
    const QueueCorrection correction = queueCorrectionFor(c.queued, c.added);
    EXPECT_EQ(correction.dropFrames, c.drop) << c.queued << " queued, " << c.added << " added";
    EXPECT_EQ(correction.padFrames, c.pad) << c.queued << " queued, " << c.added << " added";
  }
}

}  // namespace
}  // namespace kemt
