#pragma once
// The exit statuses of `kemt`: how the run ended, or why it could not start
// or could not write what it was asked to.
#include "platform/halt.h"

namespace kemt::exit_status {

constexpr int NORMAL = 0;
constexpr int FATAL = 1;        // the run ended after the fatal error screen
// Nothing ran: bad options, a file that cannot be read or created.
constexpr int BAD_OPTIONS = 2;
// A result asked for (--dump, --screenshot, --audio-out, --record, --trace,
// --print-screen) could not be written whole when the run ended; this wins
// over the status of the end.
constexpr int NOT_WRITTEN = 3;
// Nothing ran: the window could not be opened (no display), which a caller
// may answer by running headless, as it would not answer bad options.
constexpr int NO_WINDOW = 4;
constexpr int TIMEOUT = 124;      // --timeout ended the run, as timeout(1) says
constexpr int INTERRUPTED = 130;  // SIGINT ended the run: 128 + its number, as the shells say
constexpr int TERMINATED = 143;   // SIGTERM ended the run

// The status a run that ended so exits with, its results all written.
constexpr int of(EndReason reason) {
  switch (reason) {
    case EndReason::Fatal: return FATAL;
    case EndReason::Timeout: return TIMEOUT;
    case EndReason::Interrupted: return INTERRUPTED;
    case EndReason::Terminated: return TERMINATED;
    case EndReason::End:
    case EndReason::Exit:
    case EndReason::Usage:
    case EndReason::Until:
    case EndReason::Idle:
    case EndReason::NoProgram:
    case EndReason::Window: return NORMAL;
  }
  return NORMAL;
}

}  // namespace kemt::exit_status
