#pragma once
// The emulated PC's audio output on machine time: what the PC speaker and
// the sound card sound, mixed into one mono stream of 16-bit frames at
// 44100 Hz. The devices report every change as it happens, stamped with
// machine time; a front end that listens renders the stream up to the
// present and plays or writes it. Frame n covers machine time
// [n / 44100 s, (n + 1) / 44100 s).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/audio_frames.h"
#include "platform/sound/card_track.h"
#include "platform/sound/speaker_track.h"

namespace kemt {

class AudioMixer {
 public:
  static constexpr int RATE_HZ = AUDIO_RATE_HZ;
  // Everything sounds this many frames (5.4 ms) after its machine time. The
  // resamplers need samples ahead of the one they give: the speaker's 19
  // frames, and the card's 20 samples at its own rate, which at its slowest
  // (3906 Hz) span 5.1 ms; with this delay a block that continues the
  // previous one is always known before the join is rendered.
  static constexpr int DELAY_FRAMES = 240;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // --- What the devices report ---

  // The PC speaker sounds a square wave of this frequency from `micros` on;
  // 0 Hz: silent.
  void speakerTone(std::int64_t micros, double frequencyHz);
  // The card plays these 8-bit unsigned samples from startSeconds on, at
  // rateHz. A block that starts exactly where the previous one ends, at the
  // same rate, continues the same stream, so the join cannot click.
  void cardBlock(double startSeconds, double rateHz, std::vector<std::uint8_t> samples);
  // The card stops playing at `micros`: what was scheduled after it is dropped.
  void cardHalt(std::int64_t micros);
  // The DSP speaker (its output stage) on or off from `micros` on.
  void cardSpeaker(std::int64_t micros, bool on);
  // Mixer register 22h from `micros` on: the left nibble scales the card.
  void masterVolume(std::int64_t micros, std::uint8_t value);

  // --- What the front end takes ---

  // Starts keeping what the devices report, from machine time `micros` on;
  // before, reports only update the current state. Frames before the start
  // render as silence.
  void listen(std::int64_t micros);
  bool listening() const { return listening_; }
  // Appends the frames from the first one not yet rendered up to the frame
  // that contains machine time `micros` (exclusive).
  void renderUntil(std::int64_t micros, std::vector<std::int16_t>& frames);
  std::int64_t framesRendered() const { return framesRendered_; }
  // The reports and samples kept for frames not yet rendered.
  std::size_t queued() const { return speaker_.queued() + card_.queued(); }

 private:
  static constexpr std::size_t CHUNK_FRAMES = 512;
  static_assert(DELAY_FRAMES >= SpeakerTrack::LOOK_AHEAD_FRAMES);

  bool listening_ = false;
  std::int64_t framesRendered_ = 0;
  SpeakerTrack speaker_;
  CardTrack card_;
  std::array<float, CHUNK_FRAMES> mix_{};
};

}  // namespace kemt
