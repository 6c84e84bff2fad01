#include "host/run_stop.h"

#include <csignal>

#include "host/time_limits.h"

namespace kemt {
namespace {

// The number of the first stop signal caught, 0 before: the only state a
// signal handler may touch, hence global.
volatile std::sig_atomic_t caughtSignal = 0;

void restoreDefault(int number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

// Async-signal-safe: notes the signal and gives both their default back.
void noteStopSignal(int number) {
  if (caughtSignal == 0) caughtSignal = number;
  restoreDefault(SIGINT);
  restoreDefault(SIGTERM);
}

}  // namespace

RunStop::RunStop(std::optional<double> timeoutSeconds) {
  if (timeoutSeconds) {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::microseconds(microsOfSeconds(*timeoutSeconds));
  }
}

std::optional<EndReason> RunStop::due() const {
  if (const int number = caughtSignal; number != 0) {
    return number == SIGINT ? EndReason::Interrupted : EndReason::Terminated;
  }
  if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) return EndReason::Timeout;
  return std::nullopt;
}

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  // Reads and writes that the signal interrupts go on: the run ends at its next turn instead.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kemt
