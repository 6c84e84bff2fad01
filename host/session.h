#pragma once
// One run of the interpreter, with everything wired: the front end, the
// emulated PC and the machine. The program `kemt` is a thin shell around it,
// and tests drive it directly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/event_script.h"
#include "kernel/machine.h"
#include "platform/clock.h"
#include "platform/halt.h"

namespace kemt {

struct SessionOptions {
  std::string commandTail;                 // what follows the program's name on its command line
  std::filesystem::path currentDirectory;  // the machine's current directory at start
  EventScript events;
  std::optional<double> untilSeconds;
  int startSecondOfDay = 12 * 3600;
  CalendarDate startDate{};
};

struct SessionResult {
  EndReason reason;
  int exitStatus;  // 1 after the fatal error screen, 0 otherwise
};

class Session {
 public:
  explicit Session(SessionOptions options);
  ~Session();

  SessionResult run();
  Machine& machine() { return *machine_; }
  const Machine& machine() const { return *machine_; }

 private:
  SessionOptions options_;
  std::unique_ptr<HostLink> host_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace kemt
