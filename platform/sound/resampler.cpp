#include "platform/sound/resampler.h"

#include <samplerate.h>

#include <new>

namespace kemt {

namespace {

// The fastest of libsamplerate's sinc converters: 97 dB of signal to noise and
// 80 % of the band, far beyond 8-bit card samples and a square-wave speaker,
// at a fraction of the cost and the look-ahead of the better ones.
constexpr int CONVERTER = SRC_SINC_FASTEST;
constexpr int MONO = 1;

}  // namespace

void Resampler::Release::operator()(SRC_STATE_tag* state) const { src_delete(state); }

Resampler::Resampler(double ratio) : ratio_(ratio) {
  int error = 0;
  state_.reset(src_new(CONVERTER, MONO, &error));
  if (!state_) throw std::bad_alloc();
}

bool Resampler::validRatio(double ratio) { return src_is_valid_ratio(ratio) != 0; }

Resampler::Progress Resampler::process(std::span<const float> input, std::span<float> output, InputEnd end) {
  // The converter refuses null buffers even when they are empty.
  static const float NO_INPUT = 0;
  SRC_DATA data{};
  data.data_in = input.empty() ? &NO_INPUT : input.data();
  data.input_frames = long(input.size());
  data.data_out = output.data();
  data.output_frames = long(output.size());
  data.end_of_input = end == InputEnd::Last ? 1 : 0;
  data.src_ratio = ratio_;
  if (src_process(state_.get(), &data) != 0) return {};
  return {std::size_t(data.input_frames_used), std::size_t(data.output_frames_gen)};
}

void Resampler::restart() { src_reset(state_.get()); }

}  // namespace kemt
