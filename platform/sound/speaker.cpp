#include "platform/sound/speaker.h"

#include <algorithm>
#include <cmath>

namespace kemt {
namespace {

// Channel 2, low then high byte, mode 3 (square wave), binary.
constexpr std::uint8_t SQUARE_WAVE_CONTROL = 0xB6;
constexpr std::uint8_t SPEAKER_ON_BITS = PcSpeaker::GATE_BIT | PcSpeaker::DATA_BIT;

bool audible(double frequencyHz) {
  return frequencyHz >= Speaker::LOWEST_TONE_HZ && frequencyHz <= Speaker::HIGHEST_TONE_HZ;
}

// A length as the queue takes it: not a number or below zero is nothing,
// and no tone lasts longer than a day.
double boundedSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::min(seconds, Speaker::LONGEST_TONE_SECONDS);
}

}  // namespace

std::int64_t Speaker::microsOf(double seconds) { return std::llround(seconds * 1e6); }

void Speaker::beep() {
  ++beeps_;
  enqueue(BEEP_HZ, BEEP_SECONDS, BEEP_SECONDS);
}

std::int64_t Speaker::tone(double frequencyHz, double lengthTicks) {
  ++tones_;
  lastTone_ = {frequencyHz, lengthTicks};
  const double seconds = lengthTicks * SECONDS_PER_TICK;
  return enqueue(frequencyHz, seconds, seconds);
}

PlayResult Speaker::play(std::string_view text) {
  const MusicString music = parseMusicString(text, settings_);
  PlayResult result;
  if (music.error != MusicStringError::None) {
    result.error = music.error;
    result.errorOffset = music.errorOffset;
    result.endMicros = endMicros();
    return result;
  }
  settings_ = music.settings;
  for (const MusicNote& note : music.notes) {
    const std::int64_t end = enqueue(note.frequencyHz, note.lengthSeconds, note.soundingSeconds);
    if (note.mode == MusicMode::Foreground) result.foregroundEndMicros = end;
  }
  result.endMicros = endMicros();
  return result;
}

std::int64_t Speaker::enqueue(double frequencyHz, double lengthSeconds, double soundingSeconds) {
  lengthSeconds = boundedSeconds(lengthSeconds);
  soundingSeconds = std::min(boundedSeconds(soundingSeconds), lengthSeconds);
  const double startSeconds = std::max(tailSeconds_, double(clock_.nowMicros()) / 1e6);
  tailSeconds_ = startSeconds + lengthSeconds;
  QueuedNote note;
  note.startMicros = microsOf(startSeconds);
  note.silentMicros = microsOf(startSeconds + soundingSeconds);
  note.endMicros = microsOf(tailSeconds_);
  // A note too short to reach a microsecond of sound is a silence, and so
  // is one that the timer cannot make or nobody could hear.
  note.frequencyHz = note.silentMicros > note.startMicros && audible(frequencyHz) ? frequencyHz : 0;
  queue_.push_back(note);
  refreshNextChange();
  return note.endMicros;
}

void Speaker::advance(std::int64_t nowMicros) {
  while (!queue_.empty()) {
    QueuedNote& note = queue_.front();
    if (!note.started) {
      if (note.startMicros > nowMicros) break;
      start(note);
      note.started = true;
    }
    if (!note.silenced) {
      if (note.silentMicros > nowMicros) break;
      // A note that runs into the next sounding one leaves the speaker on:
      // the next one only changes its pitch.
      const bool joined = queue_.size() > 1 && queue_[1].frequencyHz > 0 &&
                          queue_[1].startMicros == note.silentMicros;
      if (!joined) silence(note.silentMicros);
      note.silenced = true;
    }
    if (note.endMicros > nowMicros) break;
    queue_.pop_front();
  }
  refreshNextChange();
}

std::int64_t Speaker::queueFullUntilMicros() const {
  if (queue_.size() <= BACKGROUND_QUEUE_NOTES) return 0;
  return queue_[queue_.size() - BACKGROUND_QUEUE_NOTES - 1].endMicros;
}

void Speaker::start(const QueuedNote& note) {
  const std::int64_t micros = note.startMicros;
  if (note.frequencyHz <= 0) {
    silence(micros);
    return;
  }
  const long divisor =
      std::clamp(std::lround(double(PcSpeaker::TIMER_HZ) / note.frequencyHz), 1L, 65535L);
  // A sounding square wave takes the new divisor as it runs; otherwise the
  // channel is programmed afresh while the speaker is off.
  if (!(device_.sounding() && device_.readyForDivisor())) {
    silence(micros);
    device_.writePortAt(micros, PcSpeaker::TIMER_CONTROL_PORT, SQUARE_WAVE_CONTROL);
  }
  device_.writePortAt(micros, PcSpeaker::TIMER_DATA_PORT, std::uint8_t(divisor & 0xFF));
  device_.writePortAt(micros, PcSpeaker::TIMER_DATA_PORT, std::uint8_t(divisor >> 8));
  device_.writePortAt(micros, PcSpeaker::SYSTEM_CONTROL_PORT,
                      std::uint8_t(device_.systemControl() | SPEAKER_ON_BITS));
}

void Speaker::silence(std::int64_t micros) {
  const std::uint8_t control = device_.systemControl();
  if (control & SPEAKER_ON_BITS) {
    device_.writePortAt(micros, PcSpeaker::SYSTEM_CONTROL_PORT,
                        std::uint8_t(control & ~SPEAKER_ON_BITS));
  }
}

void Speaker::refreshNextChange() {
  if (queue_.empty()) {
    nextChangeMicros_ = Clock::NEVER;
    return;
  }
  const QueuedNote& note = queue_.front();
  nextChangeMicros_ = !note.started ? note.startMicros
                      : !note.silenced ? note.silentMicros
                                       : note.endMicros;
}

}  // namespace kemt
