#pragma once
// Replays a recording: the front end of a run that gives the machine, turn
// by turn, what the recording says it received (clock jumps and pace, keys,
// the mouse, the end), with no window and the sound taken as headless runs
// take it. Waits that slept in the recorded window jump here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/audio_feed.h"
#include "host/recording_format.h"
#include "host/run_stop.h"
#include "platform/host_link.h"

namespace kemt {

class ReplayHost final : public HostLink {
 public:
  // Ends the replay, too, when the stop is due.
  ReplayHost(std::shared_ptr<const Recording> recording, AudioFeed& audio, RunStop stop = RunStop());

  std::int64_t service(Pc& pc) override;
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) override;
  void report(std::string_view line) override;
  bool canWaitForUser() const override { return recording_->header.waitsForUser; }
  // As the recorded run's front end said: such an end is the recording's
  // halt IDLE at the very next turn, the wait in which it ended.
  bool endsRunWithoutInput(const Pc& pc) const override;

 private:
  // Gives the machine what came in at this turn, throws a recorded halt,
  // and has the PC call again at the next recorded turn, or sooner to look
  // at the stop; true when the turn gave something.
  bool replayTurn(Pc& pc);

  std::shared_ptr<const Recording> recording_;
  AudioFeed& audio_;
  RunStop stop_;
  std::size_t next_ = 0;  // the first event not given yet
};

// How the end of a replay differs from the recording's, turn and reason;
// nothing when they match or the recording broke off without an end.
std::optional<std::string> replayDifference(const Recording& recording, std::uint64_t endTurn,
                                            EndReason reason);

}  // namespace kemt
