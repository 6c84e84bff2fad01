#pragma once
// A program's file that does not open, or a write or a close of one that
// fails, is a run-time error; the line on the terminal names the reason.
#include <string_view>

#include "kernel/base/error_context.h"
#include "platform/dos/files.h"

namespace kemt {

class Pc;

inline void raiseIfFailed(const FileOutcome& outcome) {
  if (outcome) return;
  const std::string hostReason = outcome.hostReason();
  raiseRuntimeError(hostReason.empty() ? std::string() : "host: " + hostReason);
}

// Why a file of that name did not open in that mode, in plain words: no
// such file, a folder, or a name that no file can be made under.
std::string openFailureReason(const Pc& pc, std::string_view dosName, FileMode mode);

// Opens the file under the number; a failure is a run-time error with its reason.
void openOrRaise(Pc& pc, int number, std::string_view dosName, FileMode mode);

}  // namespace kemt
