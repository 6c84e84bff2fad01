#pragma once
// One mono stream converted from one sample rate to another by libsamplerate's
// windowed-sinc converter. Its output does not depend on how the input and
// the output are split into calls, and a stream that restarts after enough
// zeros gives the same numbers as one that went on.
#include <cstddef>
#include <memory>
#include <span>

struct SRC_STATE_tag;

namespace kemt {

// Whether more input may follow what is given to Resampler::process.
enum class InputEnd { More, Last };

class Resampler {
 public:
  // How far, in input samples, one input sample reaches into the output on
  // either side when the stream is not downsampled (divide by the ratio when
  // it is): the converter's half filter length with a margin.
  static constexpr int REACH_SAMPLES = 24;

  // `ratio` = output rate / input rate; it must satisfy validRatio().
  explicit Resampler(double ratio);
  static bool validRatio(double ratio);
  double ratio() const { return ratio_; }

  struct Progress {
    std::size_t inputUsed = 0;
    std::size_t outputMade = 0;
  };
  // Takes as much of `input` as the converter holds and writes up to
  // output.size() samples; the converter keeps the input it still needs.
  // After InputEnd::Last it writes what remains up to the last input sample.
  Progress process(std::span<const float> input, std::span<float> output, InputEnd end);
  // Forgets everything: the next input starts a stream over silence.
  void restart();

 private:
  struct Release {
    void operator()(SRC_STATE_tag* state) const;
  };
  std::unique_ptr<SRC_STATE_tag, Release> state_;
  double ratio_;
};

}  // namespace kemt
