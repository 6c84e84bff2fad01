// The FM chip's timers and status as a program sees them through the ports.
#include "platform/sound/fm_chip.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/port_bus.h"

namespace kemt {
namespace {

class FmChipTest : public ::testing::Test {
 protected:
  void attach() { ports.attach(FmChip::INDEX_STATUS_PORT, FmChip::PORT_COUNT, chip); }

  std::uint8_t status() { return ports.read(0x388); }
  void wait(int reads) {
    for (int read = 0; read < reads; ++read) status();
  }
  // A register write with the waits an AdLib program makes after the index
  // and after the value.
  void fmWrite(std::uint8_t index, std::uint8_t value) {
    ports.write(0x388, index);
    wait(6);
    ports.write(0x389, value);
    wait(35);
  }

  // The AdLib timer test: timer 1 from FFh must have expired after 131
  // status reads, and not before it was started.
  bool detect() {
    fmWrite(4, 0x60);
    fmWrite(4, 0x80);
    const std::uint8_t first = status();
    fmWrite(2, 0xFF);
    fmWrite(4, 0x21);
    wait(131);
    const std::uint8_t second = status();
    fmWrite(4, 0x60);
    fmWrite(4, 0x80);
    return (first & 0xE0) == 0 && (second & 0xE0) == 0xC0;
  }

  Clock clock{ClockMode::Virtual, 0, CalendarDate{}};
  FmChip chip{clock};
  PortBus ports;
};

TEST_F(FmChipTest, TheTimerTestFindsTheChipOnlyWhenItIsThere) {
  EXPECT_FALSE(detect()) << "an open bus reads FFh";
  attach();
  EXPECT_TRUE(detect());
  EXPECT_TRUE(detect()) << "the test leaves the chip as it found it";
  EXPECT_EQ(status(), 0);
}

TEST_F(FmChipTest, TimersExpireAfterTheirCountAndOnlyWhenUnmasked) {
  attach();
  struct Case {
    const char* what;
    std::uint8_t countRegister;
    std::uint8_t count;
    std::uint8_t control;
    std::int64_t waitMicros;  // machine time besides the chip's own accesses
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"timer 1 not yet", 2, 0x00, 0x21, 0, 0x00},           // 256 × 80 µs
      {"timer 1 expired", 2, 0x00, 0x21, 20'480, 0xC0},
      {"timer 2 not yet", 3, 0xF0, 0x42, 5'000, 0x00},       // 16 × 320 µs
      {"timer 2 expired", 3, 0xF0, 0x42, 5'120, 0xA0},
      {"timer 1 masked", 2, 0xFF, 0x61, 1'000, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fmWrite(4, 0x60);
    fmWrite(4, 0x80);
    fmWrite(c.countRegister, c.count);
    ports.write(0x388, 4);
    ports.write(0x389, c.control);
    clock.jumpTo(clock.nowMicros() + c.waitMicros);
    EXPECT_EQ(status() & 0xE0, c.expected);
  }
}

}  // namespace
}  // namespace kemt
