#pragma once
// A write or a close of a program's file that fails is a run-time error;
// the line on the terminal names the host's reason.
#include "kernel/base/error_context.h"
#include "platform/dos/files.h"

namespace kemt {

inline void raiseIfFailed(const FileOutcome& outcome) {
  if (!outcome) raiseRuntimeError(outcome.hostReason());
}

}  // namespace kemt
