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

// The signals that end a run through its normal end. SIGHUP (the terminal
// closed), SIGQUIT, SIGUSR1 and SIGALRM end it as SIGTERM does, since
// ending at once would lose the results and leave temporary files behind.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM};

// Async-signal-safe: notes the signal and gives every stop signal its default back.
void noteStopSignal(int number) {
  if (caughtSignal == 0) caughtSignal = number;
  for (const int stop : STOP_SIGNALS) restoreDefault(stop);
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
  for (const int stop : STOP_SIGNALS) sigaddset(&action.sa_mask, stop);
  // Reads and writes that the signal interrupts go on: the run ends at its next turn instead.
  action.sa_flags = SA_RESTART;
  for (const int stop : STOP_SIGNALS) sigaction(stop, &action, nullptr);
  // An output whose reader went away fails on its own (EPIPE) instead of ending the process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace kemt
