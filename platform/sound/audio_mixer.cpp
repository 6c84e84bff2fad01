#include "platform/sound/audio_mixer.h"

namespace kemt {

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::speakerTone(std::int64_t, double) {}
void AudioMixer::cardBlock(double, double, std::vector<std::uint8_t>) {}
void AudioMixer::cardHalt(std::int64_t) {}
void AudioMixer::cardSpeaker(std::int64_t, bool) {}
void AudioMixer::masterVolume(std::int64_t, std::uint8_t) {}

void AudioMixer::listen(std::int64_t micros) {
  listening_ = true;
  framesRendered_ = micros * RATE_HZ / 1'000'000;
}

void AudioMixer::renderUntil(std::int64_t micros, std::vector<std::int16_t>& frames) {
  const std::int64_t end = micros * RATE_HZ / 1'000'000;
  if (!listening_ || end <= framesRendered_) return;
  frames.insert(frames.end(), std::size_t(end - framesRendered_), 0);
  framesRendered_ = end;
}

}  // namespace kemt
