#pragma once
// The front end without a window: virtual time, input from an event script,
// the machine's audio taken in whole pieces as virtual time passes, and an
// end of the run when time is up, the machine waits for input that will
// never come, or a stop (a signal, --timeout) is due.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/audio_feed.h"
#include "host/event_script.h"
#include "host/run_stop.h"
#include "host/unbounded_run_hint.h"
#include "platform/host_link.h"

namespace kemt {

class HeadlessHost final : public HostLink {
 public:
  HeadlessHost(EventScript script, std::optional<std::int64_t> untilMicros, AudioFeed& audio,
               RunStop stop = RunStop());
  // A host that takes no sound and gives no hint, for a machine driven
  // from code. Not a delegating constructor: the feed it
  // hands on must exist before it is referred to.
  HeadlessHost(EventScript script, std::optional<std::int64_t> untilMicros)
      : input_(std::move(script)), untilMicros_(untilMicros), audio_(silentFeed_), hint_(RunBound::Given) {}

  std::int64_t service(Pc& pc) override;
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) override;
  void report(std::string_view line) override;
  bool canWaitForUser() const override { return false; }
  bool endsRunWithoutInput(const Pc&) const override { return !untilMicros_ && input_.exhausted(); }

 private:
  // The machine time of the next thing to do, which the PC is told as the time to call again.
  std::int64_t nextDueMicros(const Pc& pc);
  // At each turn: ends the run when a stop is due, and gives the hint when it is.
  void lookOutside(Pc& pc);

  ScriptedInput input_;
  std::optional<std::int64_t> untilMicros_;
  AudioFeed silentFeed_;  // never started; the feed of a host that takes no sound
  AudioFeed& audio_;
  RunStop stop_;
  UnboundedRunHint hint_;
  std::int64_t dueMicros_ = 0;  // what nextDueMicros() last said
};

}  // namespace kemt
