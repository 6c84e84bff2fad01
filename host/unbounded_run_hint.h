#pragma once
// A headless run with neither --until nor --timeout ends only when its
// programs end or wait for input that will never come, which a program
// under test may never do. Once such a run has gone on for a few seconds of
// host time, the user is told once, on standard error, how to bound it;
// nothing else of the run changes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kemt {

enum class RunBound { None, Given };  // Given: --until or --timeout

class UnboundedRunHint {
 public:
  static constexpr std::chrono::seconds AFTER{5};
  static constexpr std::string_view TEXT =
      "kemt: still running after 5 s; --until SECONDS (machine time) or --timeout SECONDS (host time) "
      "bounds a headless run";

  explicit UnboundedRunHint(RunBound bound);

  // The hint, the first time it is asked for once it is due; nothing
  // otherwise. Cheap: the host's clock is read on one call in many.
  std::optional<std::string_view> due();

 private:
  static constexpr int CALLS_BETWEEN_LOOKS = 64;

  std::optional<std::chrono::steady_clock::time_point> dueAt_;
  int callsUntilLook_ = 0;
};

}  // namespace kemt
