#include "host/session.h"

#include <cmath>

#include "host/headless_host.h"
#include "kernel/startup.h"

namespace kemt {

Session::Session(SessionOptions options) : options_(std::move(options)) {
  std::optional<std::int64_t> untilMicros;
  if (options_.untilSeconds) untilMicros = std::int64_t(std::llround(*options_.untilSeconds * 1e6));
  host_ = std::make_unique<HeadlessHost>(options_.events, untilMicros);
  pc_ = std::make_unique<Pc>(*host_,
                             Clock(ClockMode::Virtual, options_.startSecondOfDay, options_.startDate),
                             options_.currentDirectory);
  machine_ = std::make_unique<Machine>(*pc_);
}

Session::~Session() = default;

SessionResult Session::run() {
  const EndReason reason = runMachine(*machine_, options_.commandTail);
  return {reason, reason == EndReason::Fatal ? 1 : 0};
}

}  // namespace kemt
