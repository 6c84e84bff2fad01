/*
 * Answers port reads and writes with the registers of four DMA channels, and hands a device its
 * whole block in one call. A program sets address, count, page and mode through the ports, then
 * unmasks the channel, which also records the programmed transfer. The device's later call to
 * transferToDevice reads memory from the current registers and sets the terminal count bit that a
 * status read returns. One flip-flop serves the address and count registers of all channels, for
 * reads and writes alike, so byte pairs must not be interleaved.
 */
#include "platform/dma_controller.h"

namespace kemt {
namespace {

// Registers of the controller, as offsets from its first port; ports 00h to
// 07h are the address (even) and count (odd) registers of channels 0 to 3.
enum Register : std::uint16_t {
  STATUS_COMMAND = 0x08,  // read: status; write: command (bit 2 disables the controller)
  REQUEST = 0x09,
  SINGLE_MASK = 0x0A,     // bit 2 set or clear, bits 0-1 the channel
  MODE = 0x0B,            // bits 0-1 the channel
  CLEAR_FLIP_FLOP = 0x0C,
  MASTER_CLEAR = 0x0D,    // write: reset; read: the temporary register
  CLEAR_MASKS = 0x0E,
  ALL_MASKS = 0x0F,       // bits 0-3 the masks of channels 0 to 3
};

// Sets the low or the high byte of a 16-bit register.
void setByte(std::uint16_t& word, bool high, std::uint8_t value) {
  word = high ? std::uint16_t((word & 0x00FF) | (value << 8)) : std::uint16_t((word & 0xFF00) | value);
}

std::uint8_t byteOf(std::uint16_t word, bool high) { return std::uint8_t(high ? word >> 8 : word); }

}  // namespace

DmaController::DmaController() { masterClear(); }

void DmaController::masterClear() {
  // Only the masks, the flip-flop, the status bits and the command are reset; addresses, counts,
  // pages, modes and the last recorded program stay.
  for (DmaChannel& channel : channels_) channel.masked = true;
  highByteNext_ = false;
  terminalCounts_ = 0;
  command_ = 0;
}

void DmaController::setMask(int number, bool masked) {
  DmaChannel& channel = channels_[std::size_t(number)];
  channel.masked = masked;
  // The snapshot takes the base registers, so page, address, count and mode must be written before
  // the channel is unmasked.
  if (!masked) lastProgrammed_ = DmaProgram{number, channel.linearBaseAddress(), channel.baseCount, channel.mode};
}

void DmaController::writePort(std::uint16_t port, std::uint8_t value) {
  for (int number = 0; number < CHANNELS; ++number) {
    if (port == PAGE_PORTS[number]) {
      channels_[std::size_t(number)].page = value;
      return;
    }
  }
  if (port < STATUS_COMMAND) {
    // Even and odd ports pair up by channel: port 5 is the count of channel 2. With the flip-flop
    // clear, writing 34h and then 12h to port 2 gives channel 1 the address 1234h.
    DmaChannel& channel = channels_[std::size_t(port / 2)];
    if (port % 2 == 0) {
      setByte(channel.baseAddress, highByteNext_, value);
      // The current register follows the base after each byte, so a new block starts from its
      // beginning.
      channel.currentAddress = channel.baseAddress;
    } else {
      setByte(channel.baseCount, highByteNext_, value);
      channel.currentCount = channel.baseCount;
    }
    highByteNext_ = !highByteNext_;
    return;
  }
  switch (port) {
    case STATUS_COMMAND:
      command_ = value;
      break;
    case SINGLE_MASK:
      setMask(value & 3, (value & 4) != 0);
      break;
    case MODE:
      channels_[value & 3].mode = value;
      break;
    case CLEAR_FLIP_FLOP:
      highByteNext_ = false;
      break;
    case MASTER_CLEAR:
      masterClear();
      break;
    case CLEAR_MASKS:
      for (int number = 0; number < CHANNELS; ++number) {
        // Channels that are already unmasked are skipped, so that lastProgrammed_ keeps naming a
        // channel that was really released by this write.
        if (channels_[std::size_t(number)].masked) setMask(number, false);
      }
      break;
    case ALL_MASKS:
      for (int number = 0; number < CHANNELS; ++number) {
        const bool masked = (value >> number) & 1;
        if (masked || channels_[std::size_t(number)].masked) setMask(number, masked);
      }
      break;
    default:  // the request register: software requests are not needed by any device here
      break;
  }
}

std::uint8_t DmaController::readPort(std::uint16_t port) {
  for (int number = 0; number < CHANNELS; ++number) {
    if (port == PAGE_PORTS[number]) return channels_[std::size_t(number)].page;
  }
  if (port < STATUS_COMMAND) {
    const DmaChannel& channel = channels_[std::size_t(port / 2)];
    const std::uint8_t value =
        byteOf(port % 2 == 0 ? channel.currentAddress : channel.currentCount, highByteNext_);
    highByteNext_ = !highByteNext_;
    return value;
  }
  switch (port) {
    case STATUS_COMMAND: {
      const std::uint8_t status = terminalCounts_;
      terminalCounts_ = 0;
      return status;
    }
    case ALL_MASKS: {
      // The upper four bits read as ones: with channels 0 and 2 masked the result is F5h.
      std::uint8_t masks = 0xF0;
      for (int number = 0; number < CHANNELS; ++number) {
        if (channels_[std::size_t(number)].masked) masks |= std::uint8_t(1 << number);
      }
      return masks;
    }
    case MASTER_CLEAR:  // the temporary register, used only by memory-to-memory transfers
      return 0;
    default:
      return 0xFF;
  }
}

std::vector<std::uint8_t> DmaController::transferToDevice(int number, const Memory& memory) {
  if (number < 0 || number >= CHANNELS) return {};
  DmaChannel& channel = channels_[std::size_t(number)];
  const bool controllerDisabled = (command_ & 0x04) != 0;
  if (controllerDisabled || channel.masked || channel.transfer() != DmaTransfer::ReadFromMemory) return {};

  // The sum is made in 32 bits because a count of FFFFh means 65536 bytes, which a 16-bit value
  // cannot hold.
  const std::uint32_t bytes = std::uint32_t(channel.currentCount) + 1;
  const std::uint32_t pageBase = std::uint32_t(channel.page) << 16;
  std::vector<std::uint8_t> block(bytes);
  std::uint16_t address = channel.currentAddress;
  for (std::uint8_t& byte : block) {
    byte = memory.read(pageBase | address);
    // The 16-bit cast keeps the address in its page: with page 01h, the byte after 1FFFFh comes
    // from 10000h.
    address = std::uint16_t(channel.addressDecrements() ? address - 1 : address + 1);
  }

  terminalCounts_ |= std::uint8_t(1 << number);
  // An auto-initialising channel stays unmasked and repeats the same block on the next call.
  if (channel.autoInitialise()) {
    channel.currentAddress = channel.baseAddress;
    channel.currentCount = channel.baseCount;
  } else {
    channel.currentAddress = address;
    // The count has run one past zero, and the mask stops further transfers until the program
    // unmasks the channel again.
    channel.currentCount = 0xFFFF;
    channel.masked = true;
  }
  return block;
}

}  // namespace kemt
