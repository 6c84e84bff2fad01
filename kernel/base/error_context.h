#pragma once
// The run-time error and its context. A run-time error is always fatal: it
// is thrown as RuntimeError and caught in one place, which shows the fatal
// error screen with the errorContext then in force.
#include <string>
#include <string_view>

namespace kemt {

struct RuntimeError {};

[[noreturn]] inline void raiseRuntimeError() { throw RuntimeError{}; }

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
