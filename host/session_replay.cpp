/*
 * Plays a recorded run back into the PC. Each service or idle call first looks at the stop, then
 * replayTurn hands over the events that have come due, and then the audio feed takes the sound up
 * to the clock as those events left it. next_ is the one cursor into the events and only moves
 * forward, so the events have to stand in turn order.
 */
#include "host/session_replay.h"

#include <algorithm>
#include <iostream>

#include "platform/halt.h"
#include "platform/pc.h"

namespace kemt {

ReplayHost::ReplayHost(std::shared_ptr<const Recording> recording, AudioFeed& audio, RunStop stop)
    : recording_(std::move(recording)), audio_(audio), stop_(stop) {}

bool ReplayHost::replayTurn(Pc& pc) {
  using Kind = RecordedEvent::Kind;
  const std::vector<RecordedEvent>& events = recording_->events;
  const std::uint64_t turn = pc.turns();
  const std::size_t first = next_;
  // Turns between the recorded ones only look at the stop: they give nothing.
  const auto callAgainAt = [&pc, turn](std::uint64_t recordedTurn) {
    // The cap brings the PC back within TURNS_BETWEEN_LOOKS turns to look at the stop, even when
    // no event is left and the target is UINT64_MAX.
    pc.serviceAtTurn(std::min(recordedTurn, turn + RunStop::TURNS_BETWEEN_LOOKS));
  };
  // Events of one turn are given in their recorded order, so a key that follows a jump arrives at
  // the time jumped to.
  for (; next_ < events.size() && events[next_].turn <= turn; ++next_) {
    const RecordedEvent& event = events[next_];
    switch (event.kind) {
      case Kind::Jump:
        pc.clock.jumpTo(pc.clock.nowMicros() + event.micros);
        break;
      case Kind::Pace:
        pc.clock.setPace(event.pace);
        break;
      case Kind::Key:
        pc.input.pressKey(event.key);
        break;
      case Kind::Mouse:
        pc.input.moveMouse(event.x, event.y);
        break;
      case Kind::Buttons:
        pc.input.setMouseButtons(event.buttons);
        break;
      case Kind::Halt:
        // The throw skips the loop's own step, so the cursor moves past the halt here.
        ++next_;
        throw Halt{event.reason};
      case Kind::End:
        // The recorded run had ended by this turn; this one has gone past it.
        if (turn > event.turn) throw Halt{event.reason};
        // next_ stays on the end event: with an end at turn 500, the call at turn 501 finds it
        // again and throws the recorded reason.
        callAgainAt(event.turn + 1);
        return next_ > first;
    }
  }
  callAgainAt(next_ < events.size() ? events[next_].turn : UINT64_MAX);
  return next_ > first;
}

std::int64_t ReplayHost::service(Pc& pc) {
  stop_.haltIfDue();
  replayTurn(pc);
  audio_.takeWholePieces(pc, pc.clock.nowMicros());
  return audio_.nextPieceEndMicros();
}

std::int64_t ReplayHost::idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) {
  stop_.haltIfDue();
  const bool given = replayTurn(pc);
  // replayTurn never steps over an end event, so a recording that has one does not get here.
  if (!given && next_ >= recording_->events.size()) {
    // A recording that broke off: the run goes on as a headless one without input would.
    if (deadlineMicros == Clock::NEVER || wake == WakeOn::InputOrDeadline) throw Halt{EndReason::Idle};
    pc.clock.jumpTo(deadlineMicros);
  }
  // The window's sound feed brought the speaker up to the time of each wait's end.
  if (recording_->header.waitsForUser) pc.speaker.advance(pc.clock.nowMicros());
  audio_.takeWholePieces(pc, pc.clock.nowMicros());
  return audio_.nextPieceEndMicros();
}

bool ReplayHost::endsRunWithoutInput(const Pc& pc) const {
  const std::vector<RecordedEvent>& events = recording_->events;
  if (next_ >= events.size()) return false;
  const RecordedEvent& event = events[next_];
  // This only peeks: next_ stays where it is, and replayTurn throws the halt in the wait that
  // follows.
  return event.kind == RecordedEvent::Kind::Halt && event.reason == EndReason::Idle && event.turn == pc.turns() + 1;
}

void ReplayHost::report(std::string_view line) { std::cerr << "kemt: " << line << '\n'; }

std::optional<std::string> replayDifference(const Recording& recording, std::uint64_t endTurn,
                                            EndReason reason) {
  if (recording.events.empty() || recording.events.back().kind != RecordedEvent::Kind::End) {
    return std::nullopt;
  }
  const RecordedEvent& end = recording.events.back();
  if (end.turn == endTurn && end.reason == reason) return std::nullopt;
  return "the replay ended at turn " + std::to_string(endTurn) + " (" + std::string(endReasonName(reason)) +
         "), the recording at turn " + std::to_string(end.turn) + " (" +
         std::string(endReasonName(end.reason)) +
         "): the program or its files are not as they were when it was recorded";
}

}  // namespace kemt
