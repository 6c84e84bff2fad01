#pragma once
// The PC speaker's part of the mix: a square wave of the timer's frequency,
// drawn at four times the output rate with each edge at its exact time (every
// sample is the wave's mean over its own interval) and resampled to the
// output rate, which removes what lies above the audible band. While the
// speaker is silent and the converter holds only zeros, the track costs next
// to nothing and gives exact zeros.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <vector>

#include "platform/sound/resampler.h"

namespace kemt {

class SpeakerTrack {
 public:
  static constexpr int OVERSAMPLING = 4;
  static constexpr double AMPLITUDE = 8192.0;
  // Tones above this are inaudible, and the output rate cannot carry them.
  static constexpr double HIGHEST_AUDIBLE_HZ = 20000.0;
  // The speaker frames that libsamplerate's look-ahead keeps from being
  // known at once: to give frame k it needs the drawn samples up to
  // 4k + 78, which lie 19 frames on.
  static constexpr int LOOK_AHEAD_FRAMES = 19;

  SpeakerTrack();

  // The speaker sounds `frequencyHz` from machine time `micros` on (0 or an
  // inaudible frequency: silent). Before start() this only sets the tone that
  // sounds; a report of the frequency that already sounds keeps its phase.
  void toneFrom(std::int64_t micros, double frequencyHz);
  // Renders from output frame `frame` on.
  void start(std::int64_t frame);
  // Adds the next mix.size() frames to `mix`; false when they were surely
  // silent and `mix` is untouched.
  bool render(std::span<float> mix);
  // The tone changes waiting to be rendered.
  std::size_t queued() const { return changes_.size(); }

 private:
  // A tone from a position on (in drawn samples); 0 cycles: silent.
  struct ToneChange {
    double startPosition = 0;
    double cyclesPerSample = 0;
  };
  static constexpr int CHUNK_FRAMES = 512;

  double generationPoint() const;
  std::int64_t silentFramesAhead() const;
  void dropPassedChanges();
  void activate();
  bool settled() const;
  void produce(std::span<float> mix);
  void draw(std::size_t count);
  float drawnSample(std::int64_t index);

  Resampler resampler_;
  bool started_ = false;
  bool active_ = false;  // the converter holds something that sounds
  std::int64_t nextFrame_ = 0;
  std::int64_t nextDrawn_ = 0;        // the next drawn sample to go to the converter
  // The last drawn sample that had sound in it; at first, long before any.
  std::int64_t lastSounding_ = std::numeric_limits<std::int64_t>::min() / 2;
  ToneChange current_;
  std::deque<ToneChange> changes_;
  std::vector<float> drawn_;  // drawn samples the converter has not taken yet
  std::size_t drawnTaken_ = 0;
  std::vector<float> converted_;
};

}  // namespace kemt
