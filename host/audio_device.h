#pragma once
// The host's sound output for the window: the machine's frames queued on an
// SDL audio device (44100 Hz, mono, 16-bit). The machine's clock and the
// device's clock tick apart a little, and the machine may stall; the queue
// is held near a short target so that the sound stays under 60 ms behind
// the machine and never runs dry while the machine waits or a window is
// dragged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kemt {

// Whether the window plays the machine's sound on the host.
enum class AudioPlayback {
  Play,  // through the host's sound device, when there is one
  Mute,  // no sound device is opened
};

// Queue levels in frames of 44100 Hz; the device itself holds one buffer
// of DEVICE_BUFFER_FRAMES (about 12 ms) on top of the queue.
constexpr std::size_t DEVICE_BUFFER_FRAMES = 512;
// The queue, just after new frames joined it, stays between the lowest and
// the highest level: the device takes a buffer at a time and the window
// feeds it at least every 10 ms, so the queue swings by about 20 ms without
// drift, and the lowest level still holds one device buffer. The highest
// level plus the device's buffer stays under 60 ms.
constexpr std::size_t LOWEST_QUEUED_FRAMES = 706;    // 16 ms: below, the queue is padded
constexpr std::size_t TARGET_QUEUED_FRAMES = 1411;   // 32 ms
constexpr std::size_t HIGHEST_QUEUED_FRAMES = 2028;  // 46 ms: above, frames are dropped

// What to do with new frames so that the queue stays near its target.
struct QueueCorrection {
  std::size_t dropFrames = 0;  // the oldest of the new frames that are not played
  std::size_t padFrames = 0;   // frames held at the last level, queued before the new ones
};

// The correction for `newFrames` about to join `queuedFrames` already
// queued: none while the sum stays between the lowest and the highest
// level, else back to the target (dropping no more than the new frames).
QueueCorrection queueCorrectionFor(std::size_t queuedFrames, std::size_t newFrames);

class AudioDevice {
 public:
  // Opens the default output device and starts it; nothing, with the
  // reason, when the host has no sound.
  static std::unique_ptr<AudioDevice> open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Queues the machine's next frames, corrected toward the target level.
  void play(std::span<const std::int16_t> frames);

 private:
  explicit AudioDevice(std::uint32_t device);

  std::uint32_t device_;
  std::int16_t lastLevel_ = 0;  // the last frame queued, which padding holds
  std::vector<std::int16_t> padding_;
};

}  // namespace kemt
