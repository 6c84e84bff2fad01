#pragma once
// The host's sound output for the window: the machine's frames queued on an
// SDL audio device (44100 Hz, mono, 16-bit) that takes 10 ms at a time.
// The machine's clock and the device's clock tick apart a little, and the
// machine may stall; host/audio_queue.h holds the queue at about 10 ms
// between two of the device's buffers. Measured with SDL's disk audio
// driver (bench/window_audio.sh), a key that starts a tone reaches the
// device with the tone's first sample 28 to 29 ms later (the median); a real
// device adds what its own buffers hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/audio_queue.h"

namespace kemt {

// Whether the window plays the machine's sound on the host.
enum class AudioPlayback {
  Play,  // through the host's sound device, when there is one
  Mute,  // no sound device is opened
};

// What the device was given, for the window's statistics.
struct AudioQueueStatistics {
  std::uint64_t machineFrames = 0;  // the machine's frames offered
  std::uint64_t framesQueued = 0;   // handed to the device, padding and repeats included
  std::uint64_t framesPadded = 0;   // held at the last level after the queue all but ran dry
  std::uint64_t framesCut = 0;      // the machine's frames not played after a stall
  std::uint64_t framesLeftOut = 0;  // single frames left out to follow the device
  std::uint64_t framesRepeated = 0;
  // How often the queue, before new frames joined it, held each whole millisecond of frames.
  std::vector<std::uint32_t> levelCountsByMillisecond;
};

class AudioDevice {
 public:
  // Opens the default output device and starts it; nothing, with the
  // reason, when the host has no sound.
  static std::unique_ptr<AudioDevice> open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Queues the machine's next frames, corrected toward the queue's level.
  void play(std::span<const std::int16_t> frames);
  const AudioQueueStatistics& statistics() const { return statistics_; }

 private:
  explicit AudioDevice(std::uint32_t device);

  std::uint32_t device_;
  std::int16_t lastLevel_ = 0;  // the last frame queued, which padding holds
  std::vector<std::int16_t> padding_;
  std::vector<std::int16_t> corrected_;  // the new frames with single frames left out or repeated
  QueueLevelControl control_;
  AudioQueueStatistics statistics_;
};

}  // namespace kemt
