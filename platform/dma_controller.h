#pragma once
// The PC's 8237 DMA controller, its four 8-bit channels: per channel a
// base and current address and count, reached through one byte-pointer
// flip-flop (low byte, then high byte), a mode, a mask bit and a page
// register that supplies address bits 16 to 23. Devices pull their block
// from it with transferToDevice.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/memory.h"
#include "platform/port_bus.h"

namespace kemt {

// The transfer direction in bits 2 and 3 of a mode byte.
enum class DmaTransfer {
  Verify,          // no memory access
  WriteToMemory,   // device to memory
  ReadFromMemory,  // memory to device
  Illegal,
};

struct DmaChannel {
  std::uint16_t baseAddress = 0;
  std::uint16_t baseCount = 0;
  std::uint16_t currentAddress = 0;
  std::uint16_t currentCount = 0;
  std::uint8_t page = 0;
  std::uint8_t mode = 0;
  bool masked = true;

  DmaTransfer transfer() const { return DmaTransfer((mode >> 2) & 3); }
  bool autoInitialise() const { return (mode & 0x10) != 0; }
  bool addressDecrements() const { return (mode & 0x20) != 0; }
  // Where the programmed block begins in the megabyte.
  std::uint32_t linearBaseAddress() const { return (std::uint32_t(page) << 16) | baseAddress; }
};

// A transfer as it was programmed when its channel was unmasked.
struct DmaProgram {
  int channel = 0;
  std::uint32_t linearAddress = 0;
  std::uint16_t count = 0;  // bytes − 1, as the count register holds it
  std::uint8_t mode = 0;
};

class DmaController : public PortDevice {
 public:
  static constexpr int CHANNELS = 4;
  static constexpr std::uint16_t FIRST_PORT = 0x00;
  static constexpr std::uint16_t PORT_COUNT = 16;
  // Page registers of channels 0 to 3, in channel order.
  static constexpr std::uint16_t PAGE_PORTS[CHANNELS] = {0x87, 0x83, 0x81, 0x82};

  DmaController();

  void writePort(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t readPort(std::uint16_t port) override;

  // Moves the channel's whole block from memory to the device that asks for
  // it: count + 1 bytes from page:address on, the address wrapping within its
  // 64 KB page. Afterwards the channel stands at terminal count (its status
  // bit set; masked unless it auto-initialises, when it reloads its base
  // registers instead). A channel that is masked or not programmed for a
  // memory-to-device transfer, or a disabled controller, gives nothing.
  std::vector<std::uint8_t> transferToDevice(int channel, const Memory& memory);

  const DmaChannel& channel(int number) const { return channels_[std::size_t(number)]; }
  // The transfer last programmed, recorded when a channel is unmasked.
  const std::optional<DmaProgram>& lastProgrammed() const { return lastProgrammed_; }

 private:
  void setMask(int number, bool masked);
  void masterClear();

  DmaChannel channels_[CHANNELS];
  bool highByteNext_ = false;    // the byte-pointer flip-flop
  std::uint8_t terminalCounts_ = 0;  // status bits 0 to 3, cleared when read
  std::uint8_t command_ = 0;  // the command register
  std::optional<DmaProgram> lastProgrammed_;
};

}  // namespace kemt
