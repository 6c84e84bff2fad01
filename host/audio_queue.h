#pragma once
// How the window's sound queue is held short and steady. The sound device
// takes one buffer at a time from the queue, at the pace of its own clock,
// which ticks a little apart from the host's; the window adds the machine's
// frames every few milliseconds. The lowest level the queue falls to
// between two buffers (its trough) is kept between two bounds by leaving
// out or repeating single frames, at most one in FRAMES_PER_CHANGE, spread
// over the new frames, so that the device's drift is followed without a
// jump. A queue that all but ran dry (the machine stalled) is refilled at
// once by holding the last level, and one flooded by a stall's frames is
// cut back to the refill level.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kemt {

// Levels in frames of 44100 Hz.
constexpr std::size_t DEVICE_BUFFER_FRAMES = 441;   // 10 ms: what the device takes at a time
constexpr std::size_t LOWEST_TROUGH_FRAMES = 353;   // 8 ms: below, frames are repeated
constexpr std::size_t TARGET_TROUGH_FRAMES = 441;   // 10 ms: where the repeating or leaving out stops
constexpr std::size_t HIGHEST_TROUGH_FRAMES = 573;  // 13 ms: above, frames are left out
// The level, new frames included, below which the next buffer would run
// dry, and the level a refill or a cut brings the queue to.
constexpr std::size_t DRY_FRAMES = DEVICE_BUFFER_FRAMES / 2;
constexpr std::size_t REFILL_FRAMES = TARGET_TROUGH_FRAMES + DEVICE_BUFFER_FRAMES / 2;
// Above this level, new frames included, frames that a stall held back arrived at once.
constexpr std::size_t FLOODED_FRAMES = 1764;  // 40 ms
// The trough is the lowest level seen over this many new frames: two buffers.
constexpr std::size_t TROUGH_WINDOW_FRAMES = 2 * DEVICE_BUFFER_FRAMES;
constexpr std::size_t FRAMES_PER_CHANGE = 50;  // at most one frame in 50 left out or repeated: 2 %

// What to do with new frames so that the queue stays at its level.
struct QueueCorrection {
  std::size_t dropFrames = 0;     // the oldest of the new frames that are not played
  std::size_t padFrames = 0;      // frames held at the last level, queued before the new ones
  std::size_t leaveOutFrames = 0;  // single frames left out, spread over the new ones
  std::size_t repeatFrames = 0;    // single frames played twice, spread over the new ones
};

class QueueLevelControl {
 public:
  // The correction for `newFrames` about to join `queuedFrames` already queued.
  QueueCorrection correctionFor(std::size_t queuedFrames, std::size_t newFrames);

 private:
  enum class Drift { Steady, LeavingOut, Repeating };
  // Takes a level into the trough's window and follows the trough with the drift.
  void observe(std::size_t queuedFrames, std::size_t newFrames);
  void restartWindow();

  std::size_t windowLowest_ = SIZE_MAX;  // the lowest level seen in the window so far
  std::size_t windowFrames_ = 0;         // new frames counted in the window
  Drift drift_ = Drift::Steady;
  std::size_t changeCarry_ = 0;  // new frames counted toward the next single change
};

// Appends `frames` to `out` with `leaveOut` single frames left out, or
// `repeat` frames played twice, spread evenly (never both; at most one
// change per frame).
void spreadChanges(std::span<const std::int16_t> frames, std::size_t leaveOut, std::size_t repeat,
                   std::vector<std::int16_t>& out);

}  // namespace kemt
