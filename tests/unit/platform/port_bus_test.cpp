// The port bus: which ports reach which device.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/port_bus.h"

namespace kemt {
namespace {

// Records what it is sent and answers reads with the port's low byte mixed
// with its own mark, so that the answering device can be told apart.
class RecordingDevice : public PortDevice {
 public:
  explicit RecordingDevice(std::uint8_t mark) : mark(mark) {}
  void writePort(std::uint16_t port, std::uint8_t value) override {
    writes.emplace_back(port, value);
  }
  std::uint8_t readPort(std::uint16_t port) override { return std::uint8_t(port ^ mark); }

  std::uint8_t mark;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes;
};

TEST(PlatformPortBus, OnlyClaimedPortsReachADevice) {
  PortBus bus;
  RecordingDevice dac(0x5A), top(0x33);
  bus.write(0x3C8, 1);  // before any device: ignored
  EXPECT_EQ(bus.read(0x3C8), 0xFF);

  bus.attach(0x3C8, 2, dac);
  bus.attach(0xFFFF, 1, top);
  bus.write(0x3C7, 2);
  bus.write(0x3C8, 3);
  bus.write(0x3C9, 4);
  bus.write(0x3CA, 5);
  bus.write(0xFFFF, 6);
  bus.write(0x0000, 7);
  using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;
  EXPECT_EQ(dac.writes, (Writes{{0x3C8, 3}, {0x3C9, 4}}));
  EXPECT_EQ(top.writes, (Writes{{0xFFFF, 6}}));

  EXPECT_EQ(bus.read(0x3C7), 0xFF);
  EXPECT_EQ(bus.read(0x3C8), 0xC8 ^ 0x5A);
  EXPECT_EQ(bus.read(0x3C9), 0xC9 ^ 0x5A);
  EXPECT_EQ(bus.read(0x3CA), 0xFF);
  EXPECT_EQ(bus.read(0xFFFF), 0xFF ^ 0x33);
  EXPECT_EQ(bus.read(0x0000), 0xFF);
}

}  // namespace
}  // namespace kemt
