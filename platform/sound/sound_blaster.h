#pragma once
// A Sound Blaster-compatible card: its DSP, which plays 8-bit unsigned mono
// blocks that it takes by DMA from the emulated memory, and the master
// volume of its mixer. Everything it sounds goes to the audio mixer,
// stamped with machine time.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/dma_controller.h"
#include "platform/hardware.h"
#include "platform/memory.h"
#include "platform/port_bus.h"
#include "platform/sound/audio_mixer.h"

namespace kemt {

// The BLASTER environment variable that describes the card of this type to
// programs; empty for no card.
std::string_view blasterValueOf(SoundCardType type);

// A block as the card handed it to the mixer.
struct CardBlock {
  double startSeconds = 0;  // machine time
  double rateHz = 0;
  std::size_t samples = 0;
  double endSeconds() const { return startSeconds + double(samples) / rateHz; }
};

class SoundBlaster : public PortDevice {
 public:
  static constexpr std::uint16_t BASE_PORT = 0x220;
  static constexpr std::uint16_t PORT_COUNT = 16;
  static constexpr int DMA_CHANNEL = 1;  // the card's 8-bit channel
  static constexpr std::uint8_t MASTER_VOLUME_REGISTER = 0x22;
  static constexpr std::uint8_t POWER_ON_MASTER_VOLUME = 0xCC;

  // Reports the card's power-on state (speaker off, master volume CCh) to
  // the mixer.
  SoundBlaster(SoundCardType type, const Clock& clock, DmaController& dma, const Memory& memory,
               AudioMixer& mixer);

  void writePort(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t readPort(std::uint16_t port) override;

  // The DSP version as the card reports it, "3.02"; empty for no card.
  std::string versionText() const;
  bool speakerOn() const { return speakerOn_; }
  std::uint8_t masterVolume() const { return masterVolume_; }
  // Blocks that started playing with samples from the DMA controller.
  std::uint64_t blocksStarted() const { return blocksStarted_; }
  std::uint8_t timeConstant() const { return timeConstant_; }
  // Samples per second as the card plays them: 1000000 / (256 − time constant).
  double rateHz() const { return 1'000'000.0 / (256 - timeConstant_); }
  // Whether the last block was started in high-speed mode (91h).
  bool highSpeed() const { return highSpeed_; }
  // The sample count − 1 of the last block command.
  std::uint16_t lastCount() const { return lastCount_; }
  const CardBlock& lastBlock() const { return lastBlock_; }

 private:
  enum class Speed { Normal, High };

  // Takes a byte at the DSP write port: a command, or the next byte that
  // the pending command waits for; a complete command runs at once.
  void writeCommandByte(std::uint8_t value);
  void execute();
  // Plays count + 1 samples from the card's DMA channel, after the block
  // that still sounds or else now.
  void startBlock(std::uint16_t count, Speed speed);
  // Stops what sounds and what is queued behind it, now.
  void halt();
  // The DSP's reset: playback halted, speaker off, AAh to read.
  void reset();
  double nowSeconds() const { return double(clock_.nowMicros()) / 1e6; }

  SoundCardType type_;
  const Clock& clock_;
  DmaController& dma_;
  const Memory& memory_;
  AudioMixer& mixer_;

  bool resetLatched_ = false;
  std::uint8_t command_ = 0;
  std::size_t argumentsWanted_ = 0;  // bytes still to come for command_
  std::uint8_t arguments_[2] = {};
  std::size_t argumentsTaken_ = 0;
  std::deque<std::uint8_t> readQueue_;
  std::uint8_t lastRead_ = 0;

  bool speakerOn_ = false;
  std::uint8_t mixerIndex_ = 0;
  std::uint8_t masterVolume_ = POWER_ON_MASTER_VOLUME;
  std::uint8_t timeConstant_ = 0;
  std::uint16_t blockSize_ = 0;  // set by 48h for high-speed blocks
  bool highSpeed_ = false;
  std::uint16_t lastCount_ = 0;
  std::uint64_t blocksStarted_ = 0;
  CardBlock lastBlock_;
  double soundingUntilSeconds_ = 0;
};

}  // namespace kemt
