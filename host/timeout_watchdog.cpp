/*
 * Lets a thread wait for the end of the run or the deadline plus GRACE, whichever comes first.
 */
#include "host/timeout_watchdog.h"

#include <cstdio>
#include <cstdlib>

#include "host/exit_status.h"

namespace kemt {

TimeoutWatchdog::TimeoutWatchdog(std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (!deadline) return;
  thread_ = std::thread([this, last = *deadline + GRACE] {
    std::unique_lock lock(mutex_);
    // The test of ended_ catches a run that ended before the wait began, and wake-ups without
    // cause.
    if (runEnded_.wait_until(lock, last, [this] { return ended_; })) return;
    std::fprintf(stderr,
                 "kemt: the run did not end within %lld s after --timeout (a host command still "
                 "running?); ending at once, without the results\n",
                 static_cast<long long>(GRACE.count()));
    // Runs no destructors, so it need not wait for the busy machine.
    std::_Exit(exit_status::TIMEOUT);
  });
}

TimeoutWatchdog::~TimeoutWatchdog() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  runEnded_.notify_one();
  thread_.join();
}

}  // namespace kemt
