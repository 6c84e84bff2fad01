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
// never cleared. It is set twice per command, so it keeps views and builds
// the text only when the fatal screen asks for it.
class ErrorContext {
 public:
  void set(std::string_view fixed) {
    fixed_ = fixed;
    appended_ = {};
  }
  // The appended text is copied: it may live shorter than the context.
  void set(std::string_view fixed, std::string_view appended) {
    fixed_ = fixed;
    owned_.assign(appended);
    appended_ = owned_;
  }
  // The appended text is only referred to: the caller promises that it
  // lives until the context is set again or keepAppendedText() is called,
  // as a program's line does while its text is loaded.
  void setBorrowing(std::string_view fixed, std::string_view appended) {
    fixed_ = fixed;
    appended_ = appended;
  }
  // Copies a borrowed appended text, before what it refers to goes away.
  void keepAppendedText() {
    if (appended_.data() == owned_.data()) return;
    owned_.assign(appended_);
    appended_ = owned_;
  }
  std::string text() const { return std::string(fixed_) + std::string(appended_); }

 private:
  std::string_view fixed_;  // always one of the static texts of error_text
  std::string_view appended_;
  std::string owned_;  // an appended text that set() copied
};

}  // namespace kemt
