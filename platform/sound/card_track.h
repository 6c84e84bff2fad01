#pragma once
// The sound card's part of the mix: its blocks of 8-bit unsigned samples,
// each run of blocks that join without a gap resampled as one stream (so the
// joins cannot click), scaled by the master volume while the DSP speaker is
// on. A halt fades what still sounds out within a couple of milliseconds.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/sound/resampler.h"

namespace kemt {

class CardTrack {
 public:
  // A block this close to where the stream's last block ends continues it.
  static constexpr double JOIN_TOLERANCE_SECONDS = 1e-6;
  // A halt fades the card out over this many frames (1.5 ms).
  static constexpr int FADE_FRAMES = 66;
  // The mixer register's value at power-on, and the scale of its nibbles.
  static constexpr std::uint8_t POWER_ON_VOLUME = 0xCC;
  static constexpr int FULL_VOLUME_NIBBLE = 15;
  // One step of an 8-bit sample in the output's 16-bit scale.
  static constexpr float SAMPLE_STEP = 128.0f;

  CardTrack();

  // The card plays `samples` from machine time startSeconds on at rateHz.
  // A block that starts where the last one ends, at its rate, continues its
  // stream; another starts a stream of its own and cuts off what still
  // sounds at its start. Ignored before start() and when the rate or time
  // cannot be played.
  void block(double startSeconds, double rateHz, std::vector<std::uint8_t> samples);
  // What was to sound after `micros` fades out and is dropped.
  void halt(std::int64_t micros);
  // The DSP speaker and the master volume from `micros` on; before start()
  // they set the state the card starts with.
  void speaker(std::int64_t micros, bool on);
  void volume(std::int64_t micros, std::uint8_t value);

  // Renders from output frame `frame` on.
  void start(std::int64_t frame);
  // Adds the next mix.size() frames to `mix`; false when no block sounds
  // there and `mix` is untouched.
  bool render(std::span<float> mix);

  // The samples and level changes waiting to be rendered.
  std::size_t queued() const;

 private:
  // One run of joined blocks through its own converter.
  struct Stream {
    explicit Stream(double ratio) : resampler(ratio) {}
    Resampler resampler;
    double rateHz = 0;
    double joinSeconds = 0;  // where a block that continues this stream starts
    bool joinable = true;
    InputEnd inputEnd = InputEnd::More;
    bool finished = false;
    std::int64_t nextFrame = 0;         // the frame its next output sample lands on
    std::int64_t fadeFrame = 0;         // when fading: the fade begins here
    bool fading = false;
    std::vector<float> input;           // samples the converter has not taken yet
    std::size_t inputTaken = 0;
  };
  struct GainChange {
    std::int64_t frame = 0;
    float gain = 0;
  };

  static constexpr std::size_t CHUNK_FRAMES = 512;

  void renderChunk(std::span<float> mix);
  void fadeOut(Stream& stream, std::int64_t frame);
  void dropFadedOut();
  float scheduledGain() const;
  void scheduleGain(std::int64_t micros);
  void close(Stream& stream);
  std::size_t convert(Stream& stream, std::span<float> output);
  void renderStream(Stream& stream, std::span<float> mix);

  bool started_ = false;
  std::int64_t nextFrame_ = 0;
  bool speakerOn_ = false;
  std::uint8_t volume_ = POWER_ON_VOLUME;
  float gain_ = 0;  // the level at the next frame
  std::deque<GainChange> gainChanges_;
  std::vector<Stream> streams_;
  std::vector<float> gains_;      // the level of each frame being rendered
  std::vector<float> converted_;  // one stream's output for those frames
};

}  // namespace kemt
