// The audio mixer's cost per second of audio, rendered in 10 ms pieces as a
// front end takes it: silence, a speaker tone, the card playing joined blocks
// at 22222 Hz, and both at once. One iteration is one second of audio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sound/audio_mixer.h"

namespace {

constexpr std::int64_t SECOND = 1'000'000;
constexpr std::int64_t PIECE_MICROS = 10'000;
constexpr double CARD_RATE_HZ = 1'000'000.0 / (256 - 211);  // 22222 Hz
constexpr std::size_t CARD_BLOCK_SAMPLES = 22222;

enum class Sounding { Speaker = 1, Card = 2 };
constexpr int SILENCE = 0;
constexpr int SPEAKER = int(Sounding::Speaker);
constexpr int CARD = int(Sounding::Card);

std::vector<std::uint8_t> cardBlock() {
  std::vector<std::uint8_t> samples(CARD_BLOCK_SAMPLES);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint8_t(128 + (i * 37 % 181) - 90);
  return samples;
}

void renderSeconds(benchmark::State& state, int sounding) {
  kemt::AudioMixer mixer;
  mixer.cardSpeaker(0, true);
  mixer.listen(0);
  if (sounding & SPEAKER) mixer.speakerTone(0, 440);
  const auto samples = cardBlock();
  double cardSeconds = 0;
  std::vector<std::int16_t> frames;
  frames.reserve(kemt::AudioMixer::RATE_HZ);
  std::int64_t now = 0;
  for (auto _ : state) {
    frames.clear();
    const std::int64_t end = now + SECOND;
    // Each block is reported while the one before it still sounds.
    while ((sounding & CARD) && cardSeconds * SECOND < double(end + SECOND / 2)) {
      mixer.cardBlock(cardSeconds, CARD_RATE_HZ, samples);
      cardSeconds += double(samples.size()) / CARD_RATE_HZ;
    }
    for (; now < end; now += PIECE_MICROS) mixer.renderUntil(now + PIECE_MICROS, frames);
    benchmark::DoNotOptimize(frames.data());
  }
}

void BM_MixerSilence(benchmark::State& state) { renderSeconds(state, SILENCE); }
void BM_MixerSpeakerTone(benchmark::State& state) { renderSeconds(state, SPEAKER); }
void BM_MixerCard22222Hz(benchmark::State& state) { renderSeconds(state, CARD); }
void BM_MixerSpeakerAndCard(benchmark::State& state) { renderSeconds(state, SPEAKER | CARD); }

BENCHMARK(BM_MixerSilence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixerSpeakerTone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixerCard22222Hz)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixerSpeakerAndCard)->Unit(benchmark::kMicrosecond);

}  // namespace
