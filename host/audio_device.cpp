/*
 * Plays mono 16-bit frames through an SDL queue whose length is steered by a level control.
 * Opening the device fills the queue with silence and starts playback. After that each batch is
 * measured against what is still queued, padded, cut or thinned as the control decides, and then
 * queued. The last frame queued is remembered, so later padding continues at that level.
 */
#include "host/audio_device.h"

#include <SDL.h>

#include <algorithm>

#include "host/alsa_messages.h"
#include "platform/sound/audio_mixer.h"

namespace kemt {

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
  // A host without sound is said in the window's own line, not in ALSA's.
  const QuietAlsaMessages quiet;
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
  // The subsystem was started above, so this failure has to shut it down itself; once an
  // AudioDevice exists, its destructor does so.
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> opened(new AudioDevice(device));
  // Queued while the device is still paused, so playback starts at the refill level: 441 + 220 =
  // 661 frames, about 15 ms.
  const std::vector<std::int16_t> silence(opened->control_.refillFrames(), 0);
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
  // Whole milliseconds, rounded down: 661 queued frames count under 14.
  const std::size_t level = queued * 1000 / AudioMixer::RATE_HZ;
  if (statistics_.levelCountsByMillisecond.size() <= level) statistics_.levelCountsByMillisecond.resize(level + 1);
  ++statistics_.levelCountsByMillisecond[level];

  const QueueCorrection correction = control_.correctionFor(queued, frames.size());
  if (correction.padFrames > 0) {
    padding_.assign(correction.padFrames, lastLevel_);
    SDL_QueueAudio(device_, padding_.data(), std::uint32_t(padding_.size() * sizeof(std::int16_t)));
    statistics_.framesPadded += padding_.size();
    statistics_.framesQueued += padding_.size();
  }
  // Dropping takes frames from the front, so the newest remain.
  std::span<const std::int16_t> kept = frames.subspan(correction.dropFrames);
  // Single frames left out or repeated follow the device's drift without a jump.
  if (correction.leaveOutFrames > 0 || correction.repeatFrames > 0) {
    corrected_.clear();
    spreadChanges(kept, correction.leaveOutFrames, correction.repeatFrames, corrected_);
    kept = corrected_;
  }
  statistics_.machineFrames += frames.size();
  statistics_.framesCut += correction.dropFrames;
  statistics_.framesLeftOut += correction.leaveOutFrames;
  statistics_.framesRepeated += correction.repeatFrames;
  // A cut can take the whole batch; back() needs at least one frame, and lastLevel_ then stays as
  // it was.
  if (kept.empty()) return;
  SDL_QueueAudio(device_, kept.data(), std::uint32_t(kept.size_bytes()));
  statistics_.framesQueued += kept.size();
  lastLevel_ = kept.back();
}

}  // namespace kemt
