#include "sound/wave_player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "kernel/base/file_numbers.h"
#include "kernel/base/small_error.h"
#include "lang/data_cells.h"
#include "sound/sound_card.h"

namespace kemt {
namespace {

constexpr std::string_view DMA_CHANNELS_ONLY = " Small error 00:03: DMA channels 0-3 only are supported.";
constexpr std::string_view HIGH_SPEED_NEEDS_DSP3 =
    " Small error 00:04: You need a Sound Blaster with a DSP v3.x+ to play at high speed.";

constexpr float BLOCK_LEAD_SECONDS = 0.05f;  // a block is due this long before the last one has played
constexpr double START_BACK_SECONDS = 1;     // a new wave's first block is due at once at 22050 Hz
constexpr std::int32_t HIGH_SPEED_RATE_HZ = 23000;
constexpr int HIGH_SPEED_DSP_VERSION = 300;  // 3.00
constexpr std::uint8_t SILENCE = 0x80;       // the middle of the unsigned 8-bit range

// The 8237's registers for one 8-bit channel, and its mode byte: single
// transfer, address increment, no auto-initialisation, memory to device.
struct DmaChannelPorts {
  std::uint16_t pageRegister;
  std::uint16_t addressRegister;
  std::uint16_t countRegister;
  std::uint8_t modeByte;
};
constexpr std::array<DmaChannelPorts, 4> DMA_CHANNELS = {{
    {0x87, 0x00, 0x01, 0x48},
    {0x83, 0x02, 0x03, 0x49},
    {0x81, 0x04, 0x05, 0x4A},
    {0x82, 0x06, 0x07, 0x4B},
}};
constexpr std::uint16_t DMA_SINGLE_MASK = 0x0A;
constexpr std::uint16_t DMA_MODE = 0x0B;
constexpr std::uint16_t DMA_CLEAR_FLIP_FLOP = 0x0C;
constexpr std::uint8_t DMA_MASK_ON = 0x04;

// Cell 14 rounded as the card is programmed with it; nothing when no block
// can be due at it (0 or below, or beyond a 32-bit integer).
std::optional<std::int32_t> blockRateHz(float cell) {
  const double rounded = std::nearbyint(double(cell));
  if (!(rounded >= 1 && rounded <= double(std::numeric_limits<std::int32_t>::max()))) return std::nullopt;
  return std::int32_t(rounded);
}

// The steady seconds after which the next block is due: a block's
// length at the rate, less the lead, after the last start.
double dueAfterSeconds(const WavePlayer& wave, float rate) {
  return wave.lastStart + double(float(WavePlayer::WAVE_CHUNK_BYTES) / rate - BLOCK_LEAD_SECONDS);
}

void endWave(Machine& machine) {
  machine.sound.wave.playing = false;
  machine.sound.wave.fileOpen = false;
  machine.pc.files.close(file_number::WAVE);
}

// Reads the next block of samples into the buffer; the part that a short
// read leaves is silence, and the file counts as at its end from then on.
void readBlock(Machine& machine) {
  WavePlayer& wave = machine.sound.wave;
  DosFiles& files = machine.pc.files;
  if (wave.blocks == 0) {
    std::array<std::uint8_t, WavePlayer::WAVE_HEADER_BYTES> header;
    files.readBytes(file_number::WAVE, header);
  }
  const std::span<std::uint8_t> buffer = machine.pc.memory.block(WAVE_BUFFER_ADDRESS, WavePlayer::WAVE_CHUNK_BYTES);
  const std::size_t read = files.readBytes(file_number::WAVE, buffer);
  if (read < buffer.size()) {
    std::fill(buffer.begin() + std::ptrdiff_t(read), buffer.end(), SILENCE);
    wave.atEnd = true;
  }
}

void writeDmaRegister16(PortBus& ports, std::uint16_t port, std::uint32_t value) {
  ports.write(port, std::uint8_t(value & 0xFF));
  ports.write(port, std::uint8_t((value >> 8) & 0xFF));
}

}  // namespace

void startWave(Machine& machine, const std::string& fileName) {
  WavePlayer& wave = machine.sound.wave;
  stopWave(machine);
  wave.playing = true;
  wave.atEnd = false;
  // The first block of this wave cuts whatever the card still plays.
  wave.cutFirst = true;
  wave.playing = initSoundCard(machine, fileName);
  wave.fileOpen = wave.playing;
}

void stopWave(Machine& machine) {
  WavePlayer& wave = machine.sound.wave;
  wave.lastStart = machine.pc.clock.steadySeconds() - START_BACK_SECONDS;
  wave.dueKnown = false;
  wave.playing = false;
  wave.blocks = 0;
  wave.fileOpen = false;
  machine.pc.files.close(file_number::WAVE);
}

std::int64_t soundStepDueMicros(const Machine& machine) {
  const WavePlayer& wave = machine.sound.wave;
  const float rate = machine.dataCells.ramCells[ram_cell::WAVE_RATE];
  if (!wave.playing || !blockRateHz(rate)) return Clock::NEVER;
  return machine.pc.clock.microsWhenSteadyExceeds(dueAfterSeconds(wave, rate));
}

void playDueBlock(Machine& machine) {
  WavePlayer& wave = machine.sound.wave;
  Clock& clock = machine.pc.clock;
  const float rate = machine.dataCells.ramCells[ram_cell::WAVE_RATE];
  // The steady seconds pass the due time exactly from its first microsecond
  // on, so comparing machine times decides as comparing seconds would.
  if (!wave.dueKnown || !(rate == wave.dueRateCell)) {
    wave.dueMicros = soundStepDueMicros(machine);
    wave.dueRateCell = rate;
    wave.dueKnown = true;
  }
  if (clock.nowMicros() < wave.dueMicros) return;
  const std::optional<std::int32_t> rateHz = blockRateHz(rate);
  if (!rateHz) return;
  // Every block, the last one included, is as long as the samples, at most a whole block.
  const std::int64_t samples = machine.pc.files.length(file_number::WAVE).value_or(0) - WavePlayer::WAVE_HEADER_BYTES;
  if (samples <= 0) {
    endWave(machine);
    return;
  }
  const int length = int(std::min<std::int64_t>(samples, WavePlayer::WAVE_CHUNK_BYTES));
  if (!wave.atEnd) readBlock(machine);
  wave.blocks += 1;
  if (wave.cutFirst) {
    wave.cutFirst = false;
    if (wave.cardMaySound) {
      if (!dspWrite(machine, dsp_command::HALT_DMA)) {
        endWave(machine);
        return;
      }
      wave.cardMaySound = false;
    }
  }
  // A card that stopped answering ends the wave rather than failing at every block.
  if (startDmaBlock(machine, WAVE_BUFFER_ADDRESS, length, *rateHz) == BlockStart::CardSilent) {
    endWave(machine);
    return;
  }
  wave.lastStart = clock.steadySeconds();
  wave.dueKnown = false;
  if (wave.atEnd) endWave(machine);
}

BlockStart startDmaBlock(Machine& machine, std::uint32_t address, int length, std::int32_t rateHz) {
  const int count = length - 1;
  const int channel = machine.sound.config.dmaTransfer;
  if (channel < 0 || channel >= int(DMA_CHANNELS.size())) {
    smallError(machine, DMA_CHANNELS_ONLY);
    return BlockStart::Refused;
  }
  const DmaChannelPorts& dma = DMA_CHANNELS[std::size_t(channel)];
  PortBus& ports = machine.pc.ports;
  ports.write(DMA_SINGLE_MASK, std::uint8_t(DMA_MASK_ON | channel));
  ports.write(DMA_CLEAR_FLIP_FLOP, 0);
  ports.write(DMA_MODE, dma.modeByte);
  writeDmaRegister16(ports, dma.addressRegister, address);
  ports.write(dma.pageRegister, std::uint8_t((address >> 16) & 0x0F));
  writeDmaRegister16(ports, dma.countRegister, std::uint32_t(count));
  ports.write(DMA_SINGLE_MASK, std::uint8_t(channel));

  std::array<int, 6> bytes{};
  std::size_t byteCount = 0;
  if (rateHz < HIGH_SPEED_RATE_HZ) {
    const int timeConstant = (256 - 1'000'000 / rateHz) & 0xFF;
    bytes = {dsp_command::TIME_CONSTANT, timeConstant, dsp_command::SINGLE_CYCLE_OUTPUT, count & 0xFF,
             (count >> 8) & 0xFF};
    byteCount = 5;
  } else {
    if (machine.sound.dspVersion == 0 && !askDspVersion(machine)) return BlockStart::CardSilent;
    if (machine.sound.dspVersion < HIGH_SPEED_DSP_VERSION) {
      smallError(machine, HIGH_SPEED_NEEDS_DSP3);
      return BlockStart::Refused;
    }
    const int timeConstant = ((65536 - std::int64_t(256'000'000) / rateHz) >> 8) & 0xFF;
    bytes = {dsp_command::TIME_CONSTANT, timeConstant, dsp_command::BLOCK_SIZE, count & 0xFF, (count >> 8) & 0xFF,
             dsp_command::HIGH_SPEED_OUTPUT};
    byteCount = 6;
  }
  for (std::size_t index = 0; index < byteCount; ++index) {
    if (!dspWrite(machine, bytes[index])) return BlockStart::CardSilent;
  }
  machine.sound.wave.cardMaySound = true;
  return BlockStart::Started;
}

}  // namespace kemt
