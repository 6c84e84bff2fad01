#include "host/headless_host.h"

#include <algorithm>
#include <iostream>

#include "platform/halt.h"
#include "platform/pc.h"

namespace kemt {
namespace {

// When held mouse input may go on by time; once the time is up, the end of
// the rounds it also waits for has the PC call the host by itself.
std::int64_t heldInputDueMicros(const Pc& pc) {
  const std::int64_t due = pc.input.heldDueMicros();
  return due > pc.clock.nowMicros() ? due : Clock::NEVER;
}

}  // namespace

HeadlessHost::HeadlessHost(EventScript script, std::optional<std::int64_t> untilMicros,
                           AudioFeed& audio, RunStop stop)
    : input_(std::move(script)),
      untilMicros_(untilMicros),
      audio_(audio),
      stop_(stop),
      hint_(untilMicros || stop.deadline() ? RunBound::Given : RunBound::None) {}

void HeadlessHost::lookOutside(Pc& pc) {
  stop_.haltIfDue();
  if (const auto hint = hint_.due()) report(*hint);
  pc.serviceAtTurn(pc.turns() + RunStop::TURNS_BETWEEN_LOOKS);
}

std::int64_t HeadlessHost::nextDueMicros(const Pc& pc) {
  std::int64_t due = std::min(input_.nextMicros(), heldInputDueMicros(pc));
  if (untilMicros_) due = std::min(due, *untilMicros_);
  dueMicros_ = std::min(due, audio_.nextPieceEndMicros());
  return dueMicros_;
}

std::int64_t HeadlessHost::service(Pc& pc) {
  lookOutside(pc);
  // Held mouse input goes on once the programs have seen what came before it.
  pc.input.giveHeld();
  // A turn given only for those: nothing else is due yet.
  if (pc.clock.nowMicros() < dueMicros_) return std::min(dueMicros_, heldInputDueMicros(pc));
  if (untilMicros_ && pc.clock.nowMicros() >= *untilMicros_) throw Halt{EndReason::Until};
  input_.deliverDue(pc);
  audio_.takeWholePieces(pc, pc.clock.nowMicros());
  return nextDueMicros(pc);
}

std::int64_t HeadlessHost::idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) {
  // Held mouse input goes on as the wait begins or goes on, and ends a wait for input.
  if (pc.input.giveAllHeld() && wake == WakeOn::InputOrDeadline) {
    lookOutside(pc);
    return nextDueMicros(pc);
  }
  const bool eventsLeft = !input_.exhausted();
  // Waiting for input that no script line will ever give. Before the stop,
  // so that a run that endsRunWithoutInput() said would end here always
  // does, and its recording says so.
  if (deadlineMicros == Clock::NEVER && !eventsLeft && wake == WakeOn::InputOrDeadline) {
    throw Halt{EndReason::Idle};
  }
  lookOutside(pc);
  // A wait that only time could end, and never will: nothing can happen any more.
  if (deadlineMicros == Clock::NEVER && !eventsLeft && !untilMicros_) throw Halt{EndReason::Idle};
  const std::int64_t wakeMicros = std::min(deadlineMicros, input_.nextMicros());
  if (untilMicros_ && wakeMicros >= *untilMicros_) {
    pc.clock.jumpTo(*untilMicros_);
    throw Halt{EndReason::Until};
  }
  pc.clock.jumpTo(wakeMicros);
  input_.deliverDue(pc);
  audio_.takeWholePieces(pc, pc.clock.nowMicros());
  return nextDueMicros(pc);
}

void HeadlessHost::report(std::string_view line) { std::cerr << line << '\n'; }

}  // namespace kemt
