// The DMA controller as a program drives it through its ports.
#include "platform/dma_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/memory.h"
#include "platform/port_bus.h"

namespace kemt {
namespace {

// How a program reaches each 8-bit channel: page, address and count
// register, and the mode byte of a single memory-to-device transfer.
struct ChannelPorts {
  int channel;
  std::uint16_t page;
  std::uint16_t address;
  std::uint16_t count;
  // The low two bits repeat the channel number: 0x48 for channel 0 up to 0x4B for channel 3.
  std::uint8_t mode;
};

// Address and count ports follow the channel as 2n and 2n + 1, but the page ports follow no such
// order, so they have to be listed.
constexpr ChannelPorts CHANNEL_PORTS[] = {
    {0, 0x87, 0x00, 0x01, 0x48},
    {1, 0x83, 0x02, 0x03, 0x49},
    {2, 0x81, 0x04, 0x05, 0x4A},
    {3, 0x82, 0x06, 0x07, 0x4B},
};

class DmaControllerTest : public ::testing::Test {
 protected:
  // The page registers lie outside the controller's contiguous port range, so each is attached as
  // a range of one port.
  DmaControllerTest() {
    ports.attach(DmaController::FIRST_PORT, DmaController::PORT_COUNT, dma);
    for (std::uint16_t page : DmaController::PAGE_PORTS) ports.attach(page, 1, dma);
  }

  // Programs a single transfer the way a program does: mask, clear the
  // flip-flop, mode, address low/high, page, count low/high, unmask.
  void program(const ChannelPorts& channel, std::uint32_t linearAddress, std::uint16_t count,
               std::uint8_t mode) {
    ports.write(0x0A, std::uint8_t(channel.channel + 4));
    // The 16-bit registers take two byte writes through one port, and the flip-flop picks the
    // half. Cleared here, it is back at the low byte after the address pair, so the count needs no
    // second clear.
    ports.write(0x0C, 0);
    ports.write(0x0B, mode);
    ports.write(channel.address, std::uint8_t(linearAddress));
    ports.write(channel.address, std::uint8_t(linearAddress >> 8));
    // The page holds the bits above the 16-bit address: 0x12345 goes out as 0x45, 0x23 and page
    // 0x01.
    ports.write(channel.page, std::uint8_t(linearAddress >> 16));
    ports.write(channel.count, std::uint8_t(count));
    ports.write(channel.count, std::uint8_t(count >> 8));
    ports.write(0x0A, std::uint8_t(channel.channel));
  }

  // Reads a 16-bit register low byte first, after clearing the flip-flop.
  std::uint16_t readWord(std::uint16_t port) {
    ports.write(0x0C, 0);
    const std::uint8_t low = ports.read(port);
    // The low byte is read in its own statement because both reads use the same port and their
    // order decides which half comes back.
    return std::uint16_t(low | (ports.read(port) << 8));
  }

  void fill(std::uint32_t address, std::vector<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) memory.write(address++, byte);
  }

  PortBus ports;
  DmaController dma;
  Memory memory;
};

// The count register holds one less than the number of bytes: a count of 3 moves 10, 20, 30 and 40
// and leaves 50 behind.
TEST_F(DmaControllerTest, EveryChannelTransfersItsBlockAndStopsAtTerminalCount) {
  for (const ChannelPorts& channel : CHANNEL_PORTS) {
    SCOPED_TRACE(channel.channel);
    const std::uint32_t address = 0x20000 + std::uint32_t(channel.channel) * 0x100;
    fill(address, {10, 20, 30, 40, 50});
    program(channel, address, 3, channel.mode);

    const DmaProgram recorded = *dma.lastProgrammed();
    EXPECT_EQ(recorded.channel, channel.channel);
    EXPECT_EQ(recorded.linearAddress, address);
    EXPECT_EQ(recorded.count, 3);
    EXPECT_EQ(recorded.mode, channel.mode);

    EXPECT_EQ(dma.transferToDevice(channel.channel, memory), (std::vector<std::uint8_t>{10, 20, 30, 40}));
    // The count steps 3, 2, 1, 0 and then rolls under to 0xFFFF, which is terminal count. The
    // address register keeps 16 bits, so channel 1 ends at 0x0104 without its page.
    EXPECT_EQ(readWord(channel.count), 0xFFFF);
    EXPECT_EQ(readWord(channel.address), std::uint16_t(address + 4));
    // Each channel has its own terminal count bit, so channel 2 reads as 0x04. This read also
    // clears it, which the next one checks.
    EXPECT_EQ(ports.read(0x08) & 0x0F, 1 << channel.channel);
    EXPECT_EQ(ports.read(0x08) & 0x0F, 0) << "the status clears when read";
    EXPECT_TRUE(dma.channel(channel.channel).masked);
    EXPECT_TRUE(dma.transferToDevice(channel.channel, memory).empty()) << "nothing twice";
  }
}

TEST_F(DmaControllerTest, TheAddressWrapsWithinItsPage) {
  // These two bytes fill the end of page 2; the third must come from 0x20000, where the 16-bit
  // address starts over.
  fill(0x2FFFE, {1, 2});
  memory.write(0x20000, 3);
  memory.write(0x30000, 99);  // the next page: the 8237 never carries into it
  program(CHANNEL_PORTS[1], 0x2FFFE, 2, 0x49);
  EXPECT_EQ(dma.transferToDevice(1, memory), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(DmaControllerTest, OnlyAnUnmaskedMemoryToDeviceChannelGivesBytes) {
  struct Case {
    const char* what;
    std::uint8_t mode;
    bool unmask;
  };
  const Case cases[] = {
      {"masked", 0x49, false},
      {"device to memory", 0x45, true},
      {"verify", 0x41, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program(CHANNEL_PORTS[1], 0x20000, 9, c.mode);
    // program() ends by unmasking the channel, so the masked case has to set the mask again
    // afterwards.
    if (!c.unmask) ports.write(0x0A, 4 + 1);
    EXPECT_TRUE(dma.transferToDevice(1, memory).empty());
  }
  program(CHANNEL_PORTS[1], 0x20000, 9, 0x49);
  ports.write(0x0D, 0);  // master clear masks every channel
  EXPECT_TRUE(dma.transferToDevice(1, memory).empty());
  // Numbers outside the four channels give an empty block rather than an error.
  EXPECT_TRUE(dma.transferToDevice(5, memory).empty());
  EXPECT_TRUE(dma.transferToDevice(-1, memory).empty());
}

TEST_F(DmaControllerTest, AutoInitialisationReloadsAndStaysUnmasked) {
  fill(0x20000, {7, 8});
  // 0x59 is 0x49 with the auto-initialise bit set: at terminal count the address and count return
  // to their programmed values, and the same two bytes can be fetched again.
  program(CHANNEL_PORTS[1], 0x20000, 1, 0x59);
  EXPECT_EQ(dma.transferToDevice(1, memory), (std::vector<std::uint8_t>{7, 8}));
  EXPECT_EQ(readWord(0x03), 1);
  EXPECT_EQ(readWord(0x02), 0x0000);
  EXPECT_EQ(dma.transferToDevice(1, memory), (std::vector<std::uint8_t>{7, 8}));
}

TEST_F(DmaControllerTest, MaskRegistersAndTheRecordOfTheLastProgram) {
  EXPECT_FALSE(dma.lastProgrammed().has_value());
  EXPECT_EQ(ports.read(0x0F) & 0x0F, 0x0F) << "every channel masked at power-on";
  program(CHANNEL_PORTS[2], 0x12345, 0x100, 0x4A);
  // A set bit means masked: unmasking channel 2 takes 0x04 from 0x0F and leaves 0x0B.
  EXPECT_EQ(ports.read(0x0F) & 0x0F, 0x0B);
  ports.write(0x0F, 0x0F);
  EXPECT_EQ(dma.lastProgrammed()->channel, 2) << "masking records nothing";
  // An unmask through this register is recorded too, even though channel 3 was given no address or
  // count here.
  ports.write(0x0F, 0x07);  // unmasks channel 3 only
  EXPECT_EQ(dma.lastProgrammed()->channel, 3);
  EXPECT_EQ(ports.read(0x83), 0x00);
  EXPECT_EQ(ports.read(0x81), 0x01) << "page registers read back";
}

}  // namespace
}  // namespace kemt
