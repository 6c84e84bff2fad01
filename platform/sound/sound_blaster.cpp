/*
 * Emulates the card behind its I/O ports, turning port traffic into timed events for the audio
 * mixer. Bytes written to the DSP port gather until a command has all its arguments, and then the
 * command runs at once. Replies wait in a queue that the read port drains one byte at a time. The
 * playback commands fetch a block by DMA and give it to the mixer with a start time, and a running
 * end time keeps successive blocks from overlapping.
 */
#include "platform/sound/sound_blaster.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kemt {
namespace {

// The card's ports, as offsets from its base.
enum CardPort : std::uint16_t {
  MIXER_INDEX = 0x04,
  MIXER_DATA = 0x05,
  DSP_RESET = 0x06,
  DSP_READ_DATA = 0x0A,
  DSP_WRITE = 0x0C,        // read: bit 7 set while the DSP is busy
  DSP_READ_STATUS = 0x0E,  // bit 7 set while data waits at DSP_READ_DATA
};

enum DspCommand : std::uint8_t {
  SINGLE_CYCLE_OUTPUT = 0x14,  // count low, count high
  TIME_CONSTANT = 0x40,        // time constant
  BLOCK_SIZE = 0x48,           // count low, count high
  HIGH_SPEED_OUTPUT = 0x91,
  HALT_DMA = 0xD0,
  SPEAKER_ON = 0xD1,
  SPEAKER_OFF = 0xD3,
  SPEAKER_STATUS = 0xD8,
  VERSION = 0xE1,
};

struct CommandShape {
  std::uint8_t command;
  std::size_t argumentBytes;
};

// The commands that take bytes after them; every other command takes none.
constexpr CommandShape COMMAND_SHAPES[] = {
    {SINGLE_CYCLE_OUTPUT, 2},
    {TIME_CONSTANT, 1},
    {BLOCK_SIZE, 2},
};

// A command that takes arguments must have a row in the table, or its argument bytes would be run
// as commands. No row may ask for more than two bytes, the size of arguments_.
std::size_t argumentBytesOf(std::uint8_t command) {
  for (const CommandShape& shape : COMMAND_SHAPES) {
    if (shape.command == command) return shape.argumentBytes;
  }
  return 0;
}

struct CardModel {
  SoundCardType type;
  std::uint8_t dspMajor;
  std::uint8_t dspMinor;
  std::string_view blaster;
};

// The A220 and D1 parts must agree with BASE_PORT and DMA_CHANNEL, since programs look for the
// card where this text says it is.
constexpr CardModel CARD_MODELS[] = {
    {SoundCardType::SoundBlaster, 2, 1, "A220 I5 D1 T1"},
    {SoundCardType::SoundBlasterPro, 3, 2, "A220 I5 D1 T4"},
    {SoundCardType::SoundBlaster16, 4, 5, "A220 I5 D1 H5 T6"},
};

const CardModel* modelOf(SoundCardType type) {
  for (const CardModel& model : CARD_MODELS) {
    if (model.type == type) return &model;
  }
  return nullptr;
}

constexpr std::uint8_t RESET_DONE = 0xAA;  // what the DSP answers after a reset
constexpr std::uint8_t STATUS_IDLE_BITS = 0x7F;

}  // namespace

std::string_view blasterValueOf(SoundCardType type) {
  const CardModel* model = modelOf(type);
  return model ? model->blaster : std::string_view();
}

SoundBlaster::SoundBlaster(SoundCardType type, const Clock& clock, DmaController& dma,
                           const Memory& memory, AudioMixer& mixer)
    : type_(type), clock_(clock), dma_(dma), memory_(memory), mixer_(mixer) {
  mixer_.cardSpeaker(clock_.nowMicros(), speakerOn_);
  mixer_.masterVolume(clock_.nowMicros(), masterVolume_);
}

std::string SoundBlaster::versionText() const {
  const CardModel* model = modelOf(type_);
  if (!model) return {};
  // Large enough for any two byte values: "255.255" and its terminator fill all eight.
  char text[8];
  std::snprintf(text, sizeof text, "%d.%02d", model->dspMajor, model->dspMinor);
  return text;
}

void SoundBlaster::writePort(std::uint16_t port, std::uint8_t value) {
  // The offset wraps to 16 bits, so a port below the base, such as 21Fh, becomes FFFFh and falls
  // to the default case.
  switch (std::uint16_t(port - BASE_PORT)) {
    case MIXER_INDEX:
      mixerIndex_ = value;
      break;
    case MIXER_DATA:
      if (mixerIndex_ == MASTER_VOLUME_REGISTER) {
        masterVolume_ = value;
        mixer_.masterVolume(clock_.nowMicros(), value);
      }
      break;
    case DSP_RESET:
      // Bit 0 set, then cleared, resets the DSP.
      if (value & 1) {
        resetLatched_ = true;
      } else if (resetLatched_) {
        resetLatched_ = false;
        reset();
      }
      break;
    case DSP_WRITE:
      writeCommandByte(value);
      break;
    default:
      break;
  }
}

std::uint8_t SoundBlaster::readPort(std::uint16_t port) {
  switch (std::uint16_t(port - BASE_PORT)) {
    case MIXER_DATA:
      return mixerIndex_ == MASTER_VOLUME_REGISTER ? masterVolume_ : 0;
    case DSP_READ_DATA:
      if (!readQueue_.empty()) {
        // The byte is kept so that reading an empty queue repeats the last answer.
        lastRead_ = readQueue_.front();
        readQueue_.pop_front();
      }
      return lastRead_;
    case DSP_WRITE:  // this DSP takes every byte at once: never busy
      return STATUS_IDLE_BITS;
    case DSP_READ_STATUS:
      return std::uint8_t(STATUS_IDLE_BITS | (readQueue_.empty() ? 0 : 0x80));
    default:
      return 0xFF;
  }
}

void SoundBlaster::writeCommandByte(std::uint8_t value) {
  // While arguments are due, no byte is taken as a command: 40h followed by D1h sets the time
  // constant to D1h and leaves the speaker alone.
  if (argumentsWanted_ > 0) {
    arguments_[argumentsTaken_++] = value;
    if (--argumentsWanted_ == 0) execute();
    return;
  }
  command_ = value;
  argumentsTaken_ = 0;
  argumentsWanted_ = argumentBytesOf(value);
  if (argumentsWanted_ == 0) execute();
}

void SoundBlaster::execute() {
  // The low byte comes first: E7h, 03h gives 999, which plays 1000 samples. Only 14h and 48h use
  // this value; for commands without arguments it is made of leftover bytes.
  const std::uint16_t count = std::uint16_t(arguments_[0] | (arguments_[1] << 8));
  switch (command_) {
    case SPEAKER_ON:
    case SPEAKER_OFF:
      speakerOn_ = command_ == SPEAKER_ON;
      mixer_.cardSpeaker(clock_.nowMicros(), speakerOn_);
      break;
    case SPEAKER_STATUS:
      readQueue_.push_back(speakerOn_ ? 0xFF : 0x00);
      break;
    case TIME_CONSTANT:
      timeConstant_ = arguments_[0];
      break;
    case SINGLE_CYCLE_OUTPUT:
      startBlock(count, Speed::Normal);
      break;
    case BLOCK_SIZE:
      blockSize_ = count;
      break;
    case HIGH_SPEED_OUTPUT:
      // 91h carries no count of its own, so it uses the one that 48h stored.
      startBlock(blockSize_, Speed::High);
      break;
    case HALT_DMA:
      halt();
      break;
    case VERSION:
      if (const CardModel* model = modelOf(type_)) {
        readQueue_.push_back(model->dspMajor);
        readQueue_.push_back(model->dspMinor);
      }
      break;
    default:  // commands this card does not know are ignored
      break;
  }
}

void SoundBlaster::startBlock(std::uint16_t count, Speed speed) {
  // Count and mode are recorded even when the DMA channel yields nothing; the block counter,
  // lastBlock_ and the end time then stay as they were.
  lastCount_ = count;
  highSpeed_ = speed == Speed::High;
  std::vector<std::uint8_t> samples = dma_.transferToDevice(DMA_CHANNEL, memory_);
  if (samples.empty()) return;
  // The DSP plays its own count; a longer DMA block gives it more than it takes.
  samples.resize(std::min(samples.size(), std::size_t(count) + 1));

  // With time constant 156 the rate is 10000 Hz, so 1000 samples started at 2.0 s end at 2.1 s. A
  // block commanded at 2.05 s then starts at 2.1 s, and one commanded at 2.3 s starts at once.
  lastBlock_ = {std::max(nowSeconds(), soundingUntilSeconds_), rateHz(), samples.size()};
  soundingUntilSeconds_ = lastBlock_.endSeconds();
  ++blocksStarted_;
  mixer_.cardBlock(lastBlock_.startSeconds, lastBlock_.rateHz, std::move(samples));
}

void SoundBlaster::halt() {
  // Pulling the end time back to now lets the next block start immediately, not after the
  // cancelled ones.
  soundingUntilSeconds_ = nowSeconds();
  mixer_.cardHalt(clock_.nowMicros());
}

void SoundBlaster::reset() {
  halt();
  // Drops a half-received command, so the next byte written is read as a new command.
  argumentsWanted_ = 0;
  readQueue_.clear();
  highSpeed_ = false;
  speakerOn_ = false;
  mixer_.cardSpeaker(clock_.nowMicros(), speakerOn_);
  // Queued after the clear, so this is the first byte a program reads after the reset.
  readQueue_.push_back(RESET_DONE);
}

}  // namespace kemt
