// The PC speaker: what the timer's channel 2 and port 61h make sound, and
// the count as a program reads it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sound/pc_speaker.h"

namespace kemt {
namespace {

using PortWrite = std::pair<std::uint16_t, std::uint8_t>;

// The writes go in order to a fresh speaker, and the frequency is what it makes after the last
// one.
struct SoundCase {
  std::string_view what;
  std::vector<PortWrite> writes;
  double frequencyHz;  // 0: silent
};

// B6h selects channel 2, low then high byte, mode 3, binary. The bytes A9h and 04h make 04A9h =
// 1193, about 1000 Hz. B7h sets the BCD bit, so 1000h counts as 1000 and not 4096. A6h takes the
// high byte alone, so 10h there is 1000h = 4096.
const SoundCase SOUND_CASES[] = {
    {"mode 3, low then high byte, gate and data", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}},
     1193180.0 / 1193},
    {"gate without data", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 1}}, 0},
    {"data without gate", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 2}}, 0},
    {"only the low byte written so far", {{0x43, 0xB6}, {0x42, 0xA9}, {0x61, 3}}, 0},
    {"mode 2 makes no square wave", {{0x43, 0xB4}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}}, 0},
    {"mode 7 is mode 3", {{0x43, 0xBE}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}}, 1193180.0 / 1193},
    {"divisor 0 counts 65536", {{0x43, 0xB6}, {0x42, 0}, {0x42, 0}, {0x61, 3}}, 1193180.0 / 65536},
    {"low byte access", {{0x43, 0x96}, {0x42, 100}, {0x61, 3}}, 1193180.0 / 100},
    {"high byte access", {{0x43, 0xA6}, {0x42, 0x10}, {0x61, 3}}, 1193180.0 / 4096},
    {"BCD count", {{0x43, 0xB7}, {0x42, 0x00}, {0x42, 0x10}, {0x61, 3}}, 1193180.0 / 1000},
    {"a new count changes the pitch as it sounds",
     {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x42, 0xD2}, {0x42, 0x02}},
     1193180.0 / 722},
    {"a control word stops the channel",
     {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x43, 0xB6}}, 0},
    {"channels 0 and 1 leave it alone",
     {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x43, 0x36}, {0x43, 0x76}},
     1193180.0 / 1193},
    {"the gate turned off again",
     {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x61, 3}, {0x61, 0}}, 0},
    {"a port beside the speaker's", {{0x43, 0xB6}, {0x42, 0xA9}, {0x42, 0x04}, {0x60, 3}}, 0},
};

class PcSpeakerTest : public ::testing::Test {
 protected:
  // The clock and the mixer stand before the speaker because its constructor takes them, and
  // members are built in the order they are declared.
  Clock clock{ClockMode::Virtual, 0, {}};
  AudioMixer mixer;
  PcSpeaker speaker{clock, mixer};
};

TEST_F(PcSpeakerTest, SoundsOnlyAsTheTimerAndGateAllow) {
  for (const SoundCase& test : SOUND_CASES) {
    SCOPED_TRACE(test.what);
    // A speaker of its own for each case, so no gate or divisor is left over from the case before.
    PcSpeaker device{clock, mixer};
    for (const auto& [port, value] : test.writes) device.writePort(port, value);
    EXPECT_DOUBLE_EQ(device.frequencyHz(), test.frequencyHz);
    EXPECT_EQ(device.sounding(), test.frequencyHz > 0);
  }
}

TEST_F(PcSpeakerTest, PortSixtyOneReadsBackAndTheControlPortCannotBeRead) {
  // F1h has the gate bit (0) set and the data bit (1) clear. The upper bits must read back as
  // written too.
  speaker.writePort(0x61, 0xF1);
  EXPECT_EQ(speaker.readPort(0x61), 0xF1);
  EXPECT_EQ(speaker.systemControl(), 0xF1);
  EXPECT_EQ(speaker.readPort(0x43), 0xFF);
  EXPECT_FALSE(speaker.sounding());  // gate without data
}

TEST_F(PcSpeakerTest, TheCountRunsDownFromWhenItWasWritten) {
  // Mode 2 counts down by one per timer clock: 119 clocks in 100 µs.
  speaker.writePort(0x61, 1);
  // The writes carry their own time, 500 µs, while the clock still stands at 0. The count must run
  // from that time, which makes 600 exactly 100 µs later.
  speaker.writePortAt(500, 0x43, 0xB4);
  speaker.writePortAt(500, 0x42, 0xE8);
  speaker.writePortAt(500, 0x42, 0x03);  // 1000
  clock.jumpTo(600);
  // The access bits of 80h are 00, which latches the count and leaves the channel's mode and
  // divisor as they are.
  speaker.writePort(0x43, 0x80);  // latch channel 2
  clock.jumpTo(5000);              // the latched count does not move on
  // The port gives the low byte first and then the high one. Two statements fix that order, which
  // a single expression with both reads would not.
  const int low = speaker.readPort(0x42);
  const int high = speaker.readPort(0x42);
  EXPECT_EQ(high << 8 | low, 1000 - 119);

  // Unlatched, mode 3 counts down by two: 1193 clocks in 1000 µs, 2386 mod 1000 = 386.
  speaker.writePort(0x43, 0xB6);
  // The clock stands at 5000 here, so the jump to 6000 gives the 1000 µs. The counter reloads
  // twice on the way, and 1000 − 386 = 614 is left.
  speaker.writePort(0x42, 0xE8);
  speaker.writePort(0x42, 0x03);
  clock.jumpTo(6000);
  const int low3 = speaker.readPort(0x42);
  const int high3 = speaker.readPort(0x42);
  EXPECT_EQ(high3 << 8 | low3, 1000 - 386);
  EXPECT_TRUE(speaker.readyForDivisor());
}

}  // namespace
}  // namespace kemt
