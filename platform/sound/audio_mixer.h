#pragma once
// The emulated PC's audio output on machine time: what the PC speaker and
// the sound card sound, mixed into one mono stream of 16-bit frames at
// 44100 Hz. The devices report every change as it happens, stamped with
// machine time; a front end that listens renders the stream up to the
// present and plays or writes it. Frame n covers machine time
// [n / 44100 s, (n + 1) / 44100 s).
#include <cstdint>
#include <vector>

namespace kemt {

class AudioMixer {
 public:
  static constexpr int RATE_HZ = 44100;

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

 private:
  bool listening_ = false;
  std::int64_t framesRendered_ = 0;
};

}  // namespace kemt
