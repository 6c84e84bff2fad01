/*
 * Turns what a front end does to the machine into lines of a recording. Each turn the PC asks for
 * passes through recordTurn, which notes the clock, pace and buttons, lets the front end run, and
 * has writeChanges compare them with the state afterwards; keys and mouse moves come in meanwhile
 * through the watcher callbacks. Lines gather in pending_ before they go to the file. attach has
 * to come before the first turn, since frontEnd_ is null until then, and finish adds the last
 * line.
 */
#include "host/session_recorder.h"

#include "platform/halt.h"
#include "platform/pc.h"

namespace kemt {
namespace {

RecordedEvent eventAt(std::uint64_t turn, RecordedEvent::Kind kind) {
  RecordedEvent event;
  event.turn = turn;
  event.kind = kind;
  return event;
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::create(const std::filesystem::path& file,
                                                         const RecordingHeader& header,
                                                         std::string& error) {
  // Made before the file is opened, because opening truncates: a refused header leaves an existing
  // file as it was.
  const std::optional<std::string> headerText = recordingHeaderText(header);
  if (!headerText) {
    error = "cannot record: a folder, the program's command line or a variable holds a line break";
    return nullptr;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *headerText;
  out.flush();
  if (!out) {
    error = "cannot write the recording " + file.string();
    return nullptr;
  }
  return std::unique_ptr<SessionRecorder>(new SessionRecorder(std::move(out), file));
}

SessionRecorder::SessionRecorder(std::ofstream file, std::filesystem::path path)
    : file_(std::move(file)), path_(std::move(path)) {}

void SessionRecorder::attach(Pc& pc, HostLink& frontEnd) {
  frontEnd_ = &frontEnd;
  pc.input.watch(this);
}

std::int64_t SessionRecorder::service(Pc& pc) {
  return recordTurn(pc, [&] { return frontEnd_->service(pc); });
}

std::int64_t SessionRecorder::idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) {
  return recordTurn(pc, [&] { return frontEnd_->idle(pc, deadlineMicros, wake); });
}

template <typename Turn>
std::int64_t SessionRecorder::recordTurn(Pc& pc, Turn turn) {
  // The front end's changes all carry the turn number read before it runs; replayTurn compares it
  // with pc.turns().
  const std::uint64_t turnNumber = pc.turns();
  const std::int64_t micros = pc.clock.nowMicros();
  const std::uint64_t pace = pc.clock.pace();
  const std::uint16_t buttons = pc.mouseDevice.buttons;
  keys_.clear();
  moved_ = false;
  try {
    const std::int64_t result = turn();
    writeChanges(pc, turnNumber, micros, pace, buttons);
    return result;
  } catch (const Halt& halt) {
    // What came in before the halt goes first, since a replay throws at the Halt event and gives
    // nothing after it in that turn.
    writeChanges(pc, turnNumber, micros, pace, buttons);
    RecordedEvent event = eventAt(turnNumber, RecordedEvent::Kind::Halt);
    event.reason = halt.reason;
    write(event);
    file_ << pending_;
    file_.flush();
    pending_.clear();
    throw;
  }
}

void SessionRecorder::writeChanges(const Pc& pc, std::uint64_t turn, std::int64_t micros,
                                   std::uint64_t pace, std::uint16_t buttons) {
  using Kind = RecordedEvent::Kind;
  if (const std::int64_t now = pc.clock.nowMicros(); now != micros) {
    RecordedEvent event = eventAt(turn, Kind::Jump);
    // A difference, not a time: from 5000 to 7500 is written as 2500, which a replay adds to its
    // own clock.
    event.micros = now - micros;
    write(event);
  }
  if (pc.clock.pace() != pace) {
    RecordedEvent event = eventAt(turn, Kind::Pace);
    event.pace = pc.clock.pace();
    write(event);
  }
  for (const KeyStroke key : keys_) {
    RecordedEvent event = eventAt(turn, Kind::Key);
    event.key = key;
    write(event);
  }
  // Only the last position of a turn is kept: moves to (10, 5) and (12, 7) give one event with 12
  // and 7.
  if (moved_) {
    RecordedEvent event = eventAt(turn, Kind::Mouse);
    event.x = mouseX_;
    event.y = mouseY_;
    write(event);
  }
  if (pc.mouseDevice.buttons != buttons) {
    RecordedEvent event = eventAt(turn, Kind::Buttons);
    event.buttons = pc.mouseDevice.buttons;
    write(event);
  }
  if (pending_.empty()) return;
  // Each turn's lines reach the file at once, so that a run that breaks off
  // leaves a recording up to its last turn.
  file_ << pending_;
  file_.flush();
  pending_.clear();
}

void SessionRecorder::write(const RecordedEvent& event) {
  pending_ += recordedEventLine(event, lastTurn_);
  lastTurn_ = event.turn;
}

bool SessionRecorder::finish(Pc& pc, EndReason reason) {
  if (finished_) return true;
  finished_ = true;
  RecordedEvent event = eventAt(pc.turns(), RecordedEvent::Kind::End);
  event.reason = reason;
  write(event);
  file_ << pending_;
  pending_.clear();
  // Stream errors stay set, so one test after closing covers the earlier writes and the last
  // flush.
  file_.close();
  if (!file_) {
    pc.report("kemt: the recording " + path_.string() + " was not written whole");
    return false;
  }
  return true;
}

}  // namespace kemt
