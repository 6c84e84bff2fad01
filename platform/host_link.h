#pragma once
// What the emulated PC needs from the front end that runs it: input from the
// user or a script, the passing of time while the machine waits, presenting
// the screen, and a line of text for the user's terminal.
#include <cstdint>
#include <string_view>

namespace kemt {

class Pc;

// What ends a wait besides its deadline.
enum class WakeOn {
  InputOrDeadline,  // a key or a mouse change ends it early
  DeadlineOnly,     // only time ends it; input arriving meanwhile is kept
};

class HostLink {
 public:
  virtual ~HostLink() = default;

  // Brings pending input into the PC's devices and presents the screen when a
  // frame is due. Returns the machine time at which it wants to run again.
  // May end the run by throwing Halt.
  virtual std::int64_t service(Pc& pc) = 0;

  // The machine has nothing to do until deadlineMicros (Clock::NEVER: no
  // deadline). Returns once the deadline passed or, where the wait wakes on
  // input, input arrived; the result means what service()'s does. Never
  // spins a host core. May end the run by throwing Halt.
  virtual std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) = 0;

  // A line for the user's terminal, such as the reason of a fatal error,
  // written as it stands: it names its source ("kemt: ", or the program's
  // "FILE:LINE: " that editors jump to) itself.
  virtual void report(std::string_view line) = 0;

  // Whether someone at this front end can be waited for when no program is
  // left to run: a window has its user, a headless run has only its script.
  virtual bool canWaitForUser() const = 0;

  // Whether a machine that only input could change ends the run now, rather
  // than running on: so a headless run does that has no scripted input left
  // and no time limit to run to. Its idle() then ends the run when the
  // machine waits for input.
  virtual bool endsRunWithoutInput(const Pc& pc) const = 0;
};

}  // namespace kemt
