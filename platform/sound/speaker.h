#pragma once
// The PC speaker service of the BIOS: the beep, tones and music strings,
// queued on machine time and played through the PC speaker's timer channel
// and gate, each change written at its own time. The music settings it
// keeps are shared by every program.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/clock.h"
#include "platform/sound/music_string.h"
#include "platform/sound/pc_speaker.h"

namespace kemt {

// A tone as the speaker was asked to play it; the length is in timer ticks
// (65536 / 1193180 s, about 18.2 per second), as the BIOS counts time.
struct Tone {
  double frequencyHz = 0;
  double lengthTicks = 0;
};

// What a music string did: nothing on an error (the settings stay as they
// were); otherwise its notes are queued and the settings are the string's.
struct PlayResult {
  MusicStringError error = MusicStringError::None;
  std::size_t errorOffset = 0;
  std::int64_t endMicros = 0;            // when the last queued note ends
  std::int64_t foregroundEndMicros = 0;  // when its last note read in foreground mode ends; 0: none
};

class Speaker {
 public:
  // Background music holds at most this many notes; a command that queues
  // more waits for room.
  static constexpr std::size_t BACKGROUND_QUEUE_NOTES = 32;
  static constexpr double BEEP_HZ = 800;
  static constexpr double BEEP_SECONDS = 0.25;
  // Tones outside this range cannot be set on the timer or cannot be
  // heard: they are silent for their length.
  static constexpr double LOWEST_TONE_HZ = 19;
  static constexpr double HIGHEST_TONE_HZ = 20000;
  static constexpr double SECONDS_PER_TICK = 65536.0 / double(PcSpeaker::TIMER_HZ);
  static constexpr double LONGEST_TONE_SECONDS = 86400;  // longer lengths are cut to a day

  Speaker(const Clock& clock, PcSpeaker& device) : clock_(clock), device_(device) {}

  // The bell: 800 Hz for a quarter second, after what is queued.
  void beep();
  std::uint64_t beeps() const { return beeps_; }

  // Queues a tone after the queued notes; returns the machine time at which it ends.
  std::int64_t tone(double frequencyHz, double lengthTicks);
  std::uint64_t tones() const { return tones_; }
  const Tone& lastTone() const { return lastTone_; }

  // Queues the notes of a music string from the current settings and keeps
  // the settings it leaves; a bad string queues nothing and changes nothing.
  PlayResult play(std::string_view text);

  // Writes every change that is due by `nowMicros` to the PC speaker, each
  // at its own time, and drops the notes that have ended.
  void advance(std::int64_t nowMicros);
  // The machine time of the next change to write; Clock::NEVER when none is queued.
  std::int64_t nextChangeMicros() const { return nextChangeMicros_; }

  // Notes and tones that have not ended yet, the sounding one included.
  std::size_t queued() const { return queue_.size(); }
  const MusicSettings& settings() const { return settings_; }
  // The machine time from which the queue holds at most
  // BACKGROUND_QUEUE_NOTES; 0 when it already does.
  std::int64_t queueFullUntilMicros() const;
  // When the last queued note ends; in the past when nothing is queued.
  std::int64_t endMicros() const { return microsOf(tailSeconds_); }

 private:
  struct QueuedNote {
    double frequencyHz = 0;  // 0: silent
    std::int64_t startMicros = 0;
    std::int64_t silentMicros = 0;  // where the sounding part ends
    std::int64_t endMicros = 0;
    bool started = false;
    bool silenced = false;
  };

  static std::int64_t microsOf(double seconds);
  // Appends a note after the queue's end, or now when the queue has run out.
  std::int64_t enqueue(double frequencyHz, double lengthSeconds, double soundingSeconds);
  void start(const QueuedNote& note);
  void silence(std::int64_t micros);
  void refreshNextChange();

  const Clock& clock_;
  PcSpeaker& device_;
  MusicSettings settings_;
  std::deque<QueuedNote> queue_;
  double tailSeconds_ = 0;  // kept in seconds so that note lengths add up without rounding
  std::int64_t nextChangeMicros_ = Clock::NEVER;
  std::uint64_t beeps_ = 0;
  std::uint64_t tones_ = 0;
  Tone lastTone_;
};

}  // namespace kemt
