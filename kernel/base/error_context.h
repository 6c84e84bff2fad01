#pragma once
// The run-time error and its context. A run-time error is always fatal: it
// is thrown as RuntimeError and caught in one place, which shows the fatal
// error screen with the errorContext then in force.
#include <string>
#include <string_view>

namespace kemt {

struct RuntimeError {
  // What went wrong in plain words, where the system knows more than the
  // fixed text of the screen: "X is not a note, at character 4", or the
  // host's words for a failed write. Empty where the fixed text says it all.
  std::string reason;
};

// A run-time error with its reason: the screen shows only the context, and
// the line on the terminal and the dump name the reason too. Out of line,
// marked cold and taking a plain text as well, so that the commands' fast
// paths carry only an unlikely call where they may fail.
[[noreturn, gnu::cold]] void raiseRuntimeError(std::string reason);
[[noreturn, gnu::cold]] void raiseRuntimeError(const char* reason);

// The text the fatal error screen shows: a fixed message and, for some, a
// file name or command appended. Assigned before every risky operation and
// never cleared. It is set twice per command, so setting it stores a
// reference to the fixed text and a view of the appended one, and the text
// is built only when the fatal screen asks for it.
class ErrorContext {
 public:
  // The fixed text is one of the constants of error_text, which live as
  // long as the program; a temporary cannot be passed.
  void set(const std::string_view& fixed) {
    fixed_ = &fixed;
    appendedLength_ = 0;
  }
  void set(const std::string_view&&) = delete;
  // The appended text is copied: it may live shorter than the context.
  void set(const std::string_view& fixed, std::string_view appended) {
    fixed_ = &fixed;
    owned_.assign(appended);
    appendedData_ = owned_.data();
    appendedLength_ = owned_.size();
  }
  void set(const std::string_view&&, std::string_view) = delete;
  // The appended text is only referred to: the caller promises that it
  // lives until the context is set again or keepAppendedText() is called,
  // as a program's line does while its text is loaded.
  void setBorrowing(const std::string_view& fixed, std::string_view appended) {
    fixed_ = &fixed;
    appendedData_ = appended.data();
    appendedLength_ = appended.size();
  }
  void setBorrowing(const std::string_view&&, std::string_view) = delete;
  // Copies a borrowed appended text, before what it refers to goes away.
  void keepAppendedText() {
    if (appendedLength_ == 0 || appendedData_ == owned_.data()) return;
    owned_.assign(appendedData_, appendedLength_);
    appendedData_ = owned_.data();
  }
  std::string text() const {
    std::string text(fixed_ != nullptr ? *fixed_ : std::string_view());
    if (appendedLength_ != 0) text.append(appendedData_, appendedLength_);
    return text;
  }

 private:
  const std::string_view* fixed_ = nullptr;  // always one of the static texts of error_text
  const char* appendedData_ = nullptr;       // meaningful while appendedLength_ is not 0
  std::size_t appendedLength_ = 0;
  std::string owned_;  // an appended text that set() copied
};

}  // namespace kemt
