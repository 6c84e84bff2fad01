/*
 * Decides how each batch of new frames is changed to keep the queue near a target, and spreads
 * single-frame changes over a batch. Floods and near-empty queues are handled at once and restart
 * the trough's window. Otherwise the level feeds that window, and the drift state it yields
 * persists between calls.
 */
#include "host/audio_queue.h"

#include <algorithm>

namespace kemt {

QueueCorrection QueueLevelControl::correctionFor(std::size_t queuedFrames, std::size_t newFrames) {
  const std::size_t total = queuedFrames + newFrames;
  // After a stall the levels jumped: the trough is measured anew from the refill on.
  if (total > refillFrames() + FLOOD_FRAMES) {
    restartWindow();
    return {.dropFrames = std::min(total - refillFrames(), newFrames)};
  }
  if (total < DRY_FRAMES) {
    // The target rises before refillFrames() is read, so the padding already reaches the deeper
    // level. With target 441 and total 100, the target becomes 1323, the refill level 1543 and the
    // padding 1443.
    target_ = std::min(target_ + DEEPEN_FRAMES, DEEPEST_TROUGH_FRAMES);
    steadyFrames_ = 0;
    steadyLowest_ = SIZE_MAX;
    restartWindow();
    return {.padFrames = refillFrames() - total};
  }
  steadyFrames_ += newFrames;
  observe(queuedFrames, newFrames);
  if (drift_ == Drift::Steady) return {};
  // The remainder carries over, so small batches add up: 120 frames give 2 changes and leave 20
  // counted.
  changeCarry_ += newFrames;
  const std::size_t changes = std::min(changeCarry_ / FRAMES_PER_CHANGE, newFrames);
  changeCarry_ -= changes * FRAMES_PER_CHANGE;
  if (drift_ == Drift::LeavingOut) return {.leaveOutFrames = changes};
  return {.repeatFrames = changes};
}

void QueueLevelControl::observe(std::size_t queuedFrames, std::size_t newFrames) {
  windowLowest_ = std::min(windowLowest_, queuedFrames);
  windowFrames_ += newFrames;
  if (windowFrames_ < TROUGH_WINDOW_FRAMES) return;
  const std::size_t trough = windowLowest_;
  restartWindow();
  steadyLowest_ = std::min(steadyLowest_, trough);
  if (steadyFrames_ >= STEADY_FRAMES) {
    // The room the deepest dip left unused, halved so that the target settles just above the dips.
    if (steadyLowest_ > SHORTEST_TROUGH_FRAMES) {
      // With target 1323 and lowest trough 1041, the target falls by 300 to 1023; the second bound
      // stops it at 441.
      target_ -= std::min((steadyLowest_ - SHORTEST_TROUGH_FRAMES) / 2, target_ - SHORTEST_TROUGH_FRAMES);
    }
    steadyFrames_ = 0;
    steadyLowest_ = SIZE_MAX;
  }
  // At target 441, leaving out starts above 573 and repeating below 353, and either ends only once
  // the trough is back at 441. Between those limits the drift stays as it was, which prevents
  // flickering.
  if (trough > target_ + HIGH_BAND_FRAMES) {
    drift_ = Drift::LeavingOut;
  } else if (trough + LOW_BAND_FRAMES < target_) {
    drift_ = Drift::Repeating;
  } else if ((drift_ == Drift::LeavingOut && trough <= target_) ||
             (drift_ == Drift::Repeating && trough >= target_)) {
    drift_ = Drift::Steady;
  }
}

void QueueLevelControl::restartWindow() {
  windowLowest_ = SIZE_MAX;
  windowFrames_ = 0;
}

void spreadChanges(std::span<const std::int16_t> frames, std::size_t leaveOut, std::size_t repeat,
                   std::vector<std::int16_t>& out) {
  const std::size_t changes = std::min(std::max(leaveOut, repeat), frames.size());
  const bool leaving = leaveOut > 0;
  // Frame i is changed when (i + 1) * changes / size steps past i * changes / size.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // With 4 frames and 2 changes, frames 1 and 3 are changed.
    const bool changed = (i + 1) * changes / frames.size() > i * changes / frames.size();
    if (!(changed && leaving)) out.push_back(frames[i]);
    if (changed && !leaving) out.push_back(frames[i]);
  }
}

}  // namespace kemt
