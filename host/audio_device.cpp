/*
 * Keeps a short queue of frames on an SDL device. Opening queues a target's length of silence
 * before playback starts; each play call then measures what is still queued, gets a correction for
 * the sum, and queues any padding ahead of the frames it keeps.
 */
#include "host/audio_device.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sound/audio_mixer.h"

namespace kemt {

QueueCorrection queueCorrectionFor(std::size_t queuedFrames, std::size_t newFrames) {
  const std::size_t total = queuedFrames + newFrames;
  if (total > HIGHEST_QUEUED_FRAMES) {
    // With 1000 queued and 1100 new, the sum 2100 exceeds 2028, so 689 are dropped and 411 join to
    // make 1411. The cap at newFrames keeps the subspan in play within its bounds.
    return {std::min(total - TARGET_QUEUED_FRAMES, newFrames), 0};
  }
  // With 200 queued and 441 new, 770 frames of padding bring the sum to 1411.
  if (total < LOWEST_QUEUED_FRAMES) return {0, TARGET_QUEUED_FRAMES - total};
  return {};
}

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::RATE_HZ;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = DEVICE_BUFFER_FRAMES;
  // SDL converts to whatever the device takes, so the queue is always in the machine's format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> opened(new AudioDevice(device));
  const std::vector<std::int16_t> silence(TARGET_QUEUED_FRAMES, 0);
  SDL_QueueAudio(device, silence.data(), std::uint32_t(silence.size() * sizeof(std::int16_t)));
  SDL_PauseAudioDevice(device, 0);
  return opened;
}

AudioDevice::AudioDevice(std::uint32_t device) : device_(device) {}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::play(std::span<const std::int16_t> frames) {
  const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(std::int16_t);
  const QueueCorrection correction = queueCorrectionFor(queued, frames.size());
  if (correction.padFrames > 0) {
    // Holding the last level instead of zero avoids a jump in the waveform, heard as a click.
    padding_.assign(correction.padFrames, lastLevel_);
    SDL_QueueAudio(device_, padding_.data(), std::uint32_t(padding_.size() * sizeof(std::int16_t)));
  }
  const std::span<const std::int16_t> kept = frames.subspan(correction.dropFrames);
  if (kept.empty()) return;
  SDL_QueueAudio(device_, kept.data(), std::uint32_t(kept.size_bytes()));
  lastLevel_ = kept.back();
}

}  // namespace kemt
