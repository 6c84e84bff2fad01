/*
 * Gives its hint at most once, and none for a bounded run, whose dueAt_ stays empty.
 */
#include "host/unbounded_run_hint.h"

namespace kemt {

UnboundedRunHint::UnboundedRunHint(RunBound bound) {
  if (bound == RunBound::None) dueAt_ = std::chrono::steady_clock::now() + AFTER;
}

std::optional<std::string_view> UnboundedRunHint::due() {
  // The counter starts at 0, so the first call reads the clock.
  if (!dueAt_ || --callsUntilLook_ > 0) return std::nullopt;
  callsUntilLook_ = CALLS_BETWEEN_LOOKS;
  if (std::chrono::steady_clock::now() < *dueAt_) return std::nullopt;
  dueAt_.reset();
  return TEXT;
}

}  // namespace kemt
