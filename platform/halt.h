#pragma once
// How a run of the machine ends. Thrown as Halt from wherever the run stops
// (a program's END, the fatal error screen, the front end running out of input
// or time, its window closing or a signal reaching it) and caught once, where
// the session finishes.
#include <string_view>

namespace kemt {

enum class EndReason {
  End,
  Exit,
  Fatal,
  Usage,
  Until,
  Idle,
  NoProgram,
  Window,
  Timeout,      // the front end's wall-time limit passed
  Interrupted,  // the front end received SIGINT
  Terminated,   // the front end received SIGTERM
};

struct Halt {
  EndReason reason;
};

constexpr std::string_view endReasonName(EndReason reason) {
  switch (reason) {
    case EndReason::End: return "END";
    case EndReason::Exit: return "EXIT";
    case EndReason::Fatal: return "FATAL";
    case EndReason::Usage: return "USAGE";
    case EndReason::Until: return "UNTIL";
    case EndReason::Idle: return "IDLE";
    case EndReason::NoProgram: return "NOPROGRAM";
    case EndReason::Window: return "WINDOW";
    case EndReason::Timeout: return "TIMEOUT";
    case EndReason::Interrupted: return "SIGINT";
    case EndReason::Terminated: return "SIGTERM";
  }
  return "?";
}

}  // namespace kemt
