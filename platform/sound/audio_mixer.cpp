/*
 * Passes the devices' time-stamped reports to a speaker track and a card track, and has both
 * render into one buffer that becomes 16-bit frames. listen() sets the first frame and starts the
 * tracks; until then renderUntil() appends nothing. Each later call resumes at framesRendered_, so
 * the stream has no gaps.
 */
#include "platform/sound/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace kemt {

namespace {

std::int16_t clampedFrame(float value) {
  constexpr float LOWEST = std::numeric_limits<std::int16_t>::min();
  constexpr float HIGHEST = std::numeric_limits<std::int16_t>::max();
  // Clamped before the narrowing: 40000 becomes 32767 instead of wrapping to a negative value.
  return std::int16_t(std::lrint(std::clamp(value, LOWEST, HIGHEST)));
}

}  // namespace

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::speakerTone(std::int64_t micros, double frequencyHz) { speaker_.toneFrom(micros, frequencyHz); }

void AudioMixer::cardBlock(double startSeconds, double rateHz, std::vector<std::uint8_t> samples) {
  card_.block(startSeconds, rateHz, std::move(samples));
}

void AudioMixer::cardHalt(std::int64_t micros) { card_.halt(micros); }
void AudioMixer::cardSpeaker(std::int64_t micros, bool on) { card_.speaker(micros, on); }
void AudioMixer::masterVolume(std::int64_t micros, std::uint8_t value) { card_.volume(micros, value); }

void AudioMixer::listen(std::int64_t micros) {
  // A second call must not move the start of a stream already being rendered.
  if (listening_) return;
  listening_ = true;
  // For 1,000,000 microseconds this is frame 44100, and the tracks start at 43860.
  framesRendered_ = frameOfMicros(micros);
  // The tracks run DELAY_FRAMES behind the output.
  speaker_.start(framesRendered_ - DELAY_FRAMES);
  card_.start(framesRendered_ - DELAY_FRAMES);
}

void AudioMixer::renderUntil(std::int64_t micros, std::vector<std::int16_t>& frames) {
  if (!listening_) return;
  const std::int64_t end = frameOfMicros(micros);
  while (framesRendered_ < end) {
    // No chunk exceeds mix_: 1200 frames are rendered as 512, 512 and 176.
    const std::size_t count = std::size_t(std::min<std::int64_t>(end - framesRendered_, CHUNK_FRAMES));
    const std::span<float> mix(mix_.data(), count);
    std::fill(mix.begin(), mix.end(), 0.0f);
    // Both tracks render before the test below; called inside its ||, the card would be skipped
    // whenever the speaker sounded.
    const bool speakerSounded = speaker_.render(mix);
    const bool cardSounded = card_.render(mix);
    if (speakerSounded || cardSounded)
      for (const float value : mix) frames.push_back(clampedFrame(value));
    else
      frames.insert(frames.end(), count, 0);
    framesRendered_ += std::int64_t(count);
  }
}

}  // namespace kemt
