#pragma once
// How a run of the machine ends. Thrown as Halt from wherever the run stops
// (a program's END, the fatal error screen, the front end running out of input
// or its window closing) and caught once, where the session finishes.
#include <string_view>

namespace kemt {

enum class EndReason { End, Exit, Fatal, Usage, Until, Idle, NoProgram, Window };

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
  }
  return "?";
}

}  // namespace kemt
