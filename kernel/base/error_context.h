#pragma once
// The run-time error and its context. A run-time error is always fatal: it
// is thrown as RuntimeError and caught in one place, which shows the fatal
// error screen with the errorContext then in force.
#include <string>
#include <string_view>
#include <utility>

namespace kemt {

struct RuntimeError {
  std::string hostReason;  // the host's words where a failure of the host caused it
};

[[noreturn]] inline void raiseRuntimeError() { throw RuntimeError{}; }
// A run-time error that a failure of the host caused, such as a full disk:
// the screen is the same, and the line on the terminal names the reason.
[[noreturn]] inline void raiseRuntimeError(std::string hostReason) {
  throw RuntimeError{std::move(hostReason)};
}

// The text the fatal error screen shows: a fixed message and, for some, a
// file name or command appended. Assigned before every risky operation and
// never cleared; kept as two parts so that assigning it per command is cheap.
class ErrorContext {
 public:
  void set(std::string_view fixed, std::string_view appended = {}) {
    fixed_ = fixed;
    appended_.assign(appended);
  }
  std::string text() const { return std::string(fixed_) + appended_; }

 private:
  std::string_view fixed_;  // always one of the static texts of error_text
  std::string appended_;
};

}  // namespace kemt
