#pragma once
// How the window's sound queue is held short and steady. The sound device
// takes one buffer at a time from the queue, at the pace of its own clock,
// which ticks a little apart from the host's; the window adds the machine's
// frames every few milliseconds. The lowest level the queue falls to
// between two buffers (its trough) is kept near a target by leaving out or
// repeating single frames, at most one in FRAMES_PER_CHANGE, spread over
// the new frames, so that the device's drift is followed without a jump.
//
// A queue that all but ran dry (the machine's time fell behind the host's,
// or the machine stalled) is refilled at once by holding the last level,
// and its target deepens, so that a machine whose time lags and catches up
// again and again plays on without gaps, a little later; after some
// seconds without running dry the target comes back toward the shortest.
// A queue flooded by frames that a stall held back is cut back to the
// refill level.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kemt {

// Levels in frames of 44100 Hz.
constexpr std::size_t DEVICE_BUFFER_FRAMES = 441;     // 10 ms: what the device takes at a time
constexpr std::size_t SHORTEST_TROUGH_FRAMES = 441;   // 10 ms: the target of a steady machine
constexpr std::size_t DEEPEST_TROUGH_FRAMES = 5292;   // 120 ms: the deepest target
constexpr std::size_t DEEPEN_FRAMES = 882;            // 20 ms more each time the queue ran dry
// Every this many new frames without running dry, the target comes up by
// half the room the lowest trough in that time left above the shortest.
constexpr std::size_t STEADY_FRAMES = 3 * 44'100;
// Frames are repeated below the target less this, left out above it plus that.
constexpr std::size_t LOW_BAND_FRAMES = 88;    // 2 ms
constexpr std::size_t HIGH_BAND_FRAMES = 132;  // 3 ms
// The level, new frames included, below which the next buffer would run dry.
constexpr std::size_t DRY_FRAMES = DEVICE_BUFFER_FRAMES / 2;
// A refill or a cut brings the queue to the target plus half a buffer;
// above that plus FLOOD_FRAMES, new frames included, a stall's frames came at once.
// The clock lets a busy machine fall 100 ms behind before it jumps; those frames are kept.
constexpr std::size_t FLOOD_FRAMES = 6615;  // 150 ms
// The trough is the lowest level seen over this many new frames: two buffers.
constexpr std::size_t TROUGH_WINDOW_FRAMES = 2 * DEVICE_BUFFER_FRAMES;
constexpr std::size_t FRAMES_PER_CHANGE = 50;  // at most one frame in 50 left out or repeated: 2 %

// What to do with new frames so that the queue stays at its level.
struct QueueCorrection {
  std::size_t dropFrames = 0;      // the oldest of the new frames that are not played
  std::size_t padFrames = 0;       // frames held at the last level, queued before the new ones
  std::size_t leaveOutFrames = 0;  // single frames left out, spread over the new ones
  std::size_t repeatFrames = 0;    // single frames played twice, spread over the new ones
};

class QueueLevelControl {
 public:
  // The correction for `newFrames` about to join `queuedFrames` already queued.
  QueueCorrection correctionFor(std::size_t queuedFrames, std::size_t newFrames);
  // The trough the queue is held at now.
  std::size_t targetTroughFrames() const { return target_; }
  std::size_t refillFrames() const { return target_ + DEVICE_BUFFER_FRAMES / 2; }

 private:
  enum class Drift { Steady, LeavingOut, Repeating };
  // Takes a level into the trough's window and follows the trough with the drift.
  void observe(std::size_t queuedFrames, std::size_t newFrames);
  void restartWindow();

  std::size_t target_ = SHORTEST_TROUGH_FRAMES;
  std::size_t steadyFrames_ = 0;         // new frames since the queue last ran dry or the target rose
  std::size_t steadyLowest_ = SIZE_MAX;  // the lowest trough in that time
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
