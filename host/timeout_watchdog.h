#pragma once
// The last resort of --timeout: a thread that ends the process when a run
// outlives its timeout by GRACE, because the machine is inside something
// that does not come back to the front end (a host command that runs on).
// The run's results are not written then; files that FILEOUT and the like
// write are opened and closed within one command, so none is half written.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kemt {

class TimeoutWatchdog {
 public:
  static constexpr std::chrono::seconds GRACE{2};

  // Watches from now until it goes; does nothing without a deadline.
  explicit TimeoutWatchdog(std::optional<std::chrono::steady_clock::time_point> deadline);
  // The run ended: the thread stops watching and ends.
  ~TimeoutWatchdog();
  TimeoutWatchdog(const TimeoutWatchdog&) = delete;
  TimeoutWatchdog& operator=(const TimeoutWatchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable runEnded_;
  bool ended_ = false;
  std::thread thread_;
};

}  // namespace kemt
