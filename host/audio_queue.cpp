#include "host/audio_queue.h"

#include <algorithm>

namespace kemt {

QueueCorrection QueueLevelControl::correctionFor(std::size_t queuedFrames, std::size_t newFrames) {
  const std::size_t total = queuedFrames + newFrames;
  // After a stall the levels jumped: the trough is measured anew from the refill on.
  if (total > FLOODED_FRAMES) {
    restartWindow();
    return {.dropFrames = std::min(total - REFILL_FRAMES, newFrames)};
  }
  if (total < DRY_FRAMES) {
    restartWindow();
    return {.padFrames = REFILL_FRAMES - total};
  }
  observe(queuedFrames, newFrames);
  if (drift_ == Drift::Steady) return {};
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
  if (trough > HIGHEST_TROUGH_FRAMES) {
    drift_ = Drift::LeavingOut;
  } else if (trough < LOWEST_TROUGH_FRAMES) {
    drift_ = Drift::Repeating;
  } else if ((drift_ == Drift::LeavingOut && trough <= TARGET_TROUGH_FRAMES) ||
             (drift_ == Drift::Repeating && trough >= TARGET_TROUGH_FRAMES)) {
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
    const bool changed = (i + 1) * changes / frames.size() > i * changes / frames.size();
    if (!(changed && leaving)) out.push_back(frames[i]);
    if (changed && !leaving) out.push_back(frames[i]);
  }
}

}  // namespace kemt
