#pragma once
// A stand-in sound card for tests: always ready, it records every byte sent
// to its DSP and the master volume it is given, answers the version
// question with the bytes it is told, and notes the first and last byte of
// the wave buffer whenever a block command arrives.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/memory.h"
#include "platform/port_bus.h"
#include "sound/sound_card.h"
#include "sound/wave_player.h"

namespace kemt::support {

class RecordingCard final : public PortDevice {
 public:
  static constexpr std::uint16_t BASE_PORT = 0x240;  // clear of the emulated card at 220h
  static constexpr std::uint16_t PORT_COUNT = 16;

  struct BufferEnds {
    std::uint8_t first;
    std::uint8_t last;
  };

  RecordingCard(const Memory& memory, std::uint8_t versionMajor, std::uint8_t versionMinor)
      : memory_(memory), versionMajor_(versionMajor), versionMinor_(versionMinor) {}

  void writePort(std::uint16_t port, std::uint8_t value) override {
    const int offset = port - BASE_PORT;
    if (offset == card_port::MIXER_DATA) masterVolume = value;
    if (offset != card_port::DSP_WRITE) return;
    dspBytes.push_back(value);
    if (argumentsLeft_ > 0) {
      --argumentsLeft_;
      return;
    }
    switch (value) {
      case dsp_command::TIME_CONSTANT:
        argumentsLeft_ = 1;
        break;
      case dsp_command::SINGLE_CYCLE_OUTPUT:
      case dsp_command::BLOCK_SIZE:
        argumentsLeft_ = 2;
        break;
      case dsp_command::VERSION:
        answers_ = {versionMajor_, versionMinor_};
        break;
      default:
        break;
    }
    if (value == dsp_command::SINGLE_CYCLE_OUTPUT || value == dsp_command::HIGH_SPEED_OUTPUT) {
      blocks.push_back({memory_.read(WAVE_BUFFER_ADDRESS),
                        memory_.read(WAVE_BUFFER_ADDRESS + WavePlayer::WAVE_CHUNK_BYTES - 1)});
    }
  }
  std::uint8_t readPort(std::uint16_t port) override {
    switch (port - BASE_PORT) {
      case card_port::DSP_READ_STATUS:
        return answers_.empty() ? 0x00 : 0x80;
      case card_port::DSP_READ_DATA: {
        if (answers_.empty()) return 0;
        const std::uint8_t answer = answers_.front();
        answers_.pop_front();
        return answer;
      }
      default:
        return 0;  // the DSP is never busy
    }
  }

  std::vector<std::uint8_t> dspBytes;
  std::vector<BufferEnds> blocks;
  int masterVolume = -1;

 private:
  const Memory& memory_;
  std::uint8_t versionMajor_, versionMinor_;
  int argumentsLeft_ = 0;
  std::deque<std::uint8_t> answers_;
};

}  // namespace kemt::support
