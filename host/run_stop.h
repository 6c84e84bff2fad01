#pragma once
// What ends a run from outside the machine: SIGINT, SIGTERM and their kin, and the wall
// time of --timeout. The front ends look at it at every turn they are given
// and end the run with its reason, so that it ends as every run does: the
// files closed, then the dump, the screenshot, the sound and the recording
// written.
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/halt.h"

namespace kemt {

class RunStop {
 public:
  // Headless front ends look at least once in this many turns, however
  // long machine time gives them nothing to do: often enough to end soon
  // even when each command takes long (a file replaced at every command, a
  // sanitized build), seldom enough to cost nothing.
  static constexpr std::uint64_t TURNS_BETWEEN_LOOKS = 256;

  // A stop that comes with a caught signal, and also `timeoutSeconds` of
  // host time from now when given (0 to LONGEST_SECONDS). Copies share the
  // deadline.
  explicit RunStop(std::optional<double> timeoutSeconds = std::nullopt);

  // Why the run is to end now (a signal before the time limit); nothing
  // while it goes on. Cheap: a flag, and the host's steady clock with a timeout.
  std::optional<EndReason> due() const;
  // Ends the run (throws Halt) when a stop is due.
  void haltIfDue() const {
    if (const auto reason = due()) throw Halt{*reason};
  }

  // The host time at which the timeout passes; nothing without one.
  std::optional<std::chrono::steady_clock::time_point> deadline() const { return deadline_; }

 private:
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

// From here on the first SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 or
// SIGALRM is only noted for RunStop::due() (SIGINT as an interrupt, the
// others as SIGTERM), and the signals get their default back, so that a
// second one ends the process at once, as if kemt did not catch them.
// SIGPIPE is ignored: a write to a pipe without reader fails instead.
void catchStopSignals();

}  // namespace kemt
