// The Sound Blaster card as a program drives it through its ports, with the
// DMA controller in front of the emulated memory.
#include "platform/sound/sound_blaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/clock.h"
#include "platform/dma_controller.h"
#include "platform/host_link.h"
#include "platform/memory.h"
#include "platform/pc.h"
#include "platform/port_bus.h"
#include "platform/sound/audio_mixer.h"

namespace kemt {
namespace {

// Port writes imitate a program: DMA channel 1 is set up first, then the DSP gets a command whose
// last byte starts the block, and the card fetches the samples through the DMA controller without
// the clock having to move. Results are read from the card's record of its last block, its
// counters and its ports, not from sound output. Time is virtual, so start and end times can be
// worked out in advance. The last test builds a whole Pc for each card type instead of using the
// fixture's separate devices.
constexpr std::uint16_t BASE = SoundBlaster::BASE_PORT;
// Lies at the start of a 64 KB DMA page (page 2, offset 0), so the blocks used here never run over
// the page's end.
constexpr std::uint32_t BUFFER = 0x20000;

class SoundBlasterTest : public ::testing::Test {
 protected:
  // The page registers lie outside the controller's own run of ports and are attached one by one;
  // without them the write to 0x83 in programDma would reach nothing.
  SoundBlasterTest() {
    ports.attach(DmaController::FIRST_PORT, DmaController::PORT_COUNT, dma);
    for (std::uint16_t page : DmaController::PAGE_PORTS) ports.attach(page, 1, dma);
    ports.attach(BASE, SoundBlaster::PORT_COUNT, card);
  }

  void dspWrite(std::uint8_t value) {
    // Bit 7 of this port is the busy flag when read, while a write to the same port is a command
    // or data byte. A failed assertion leaves only this helper, not the calling test.
    ASSERT_EQ(ports.read(BASE + 0x0C) & 0x80, 0) << "the DSP is never busy";
    ports.write(BASE + 0x0C, value);
  }
  // The next byte of the DSP's read queue; -1 when none waits.
  int dspRead() {
    // The queue's state has to be asked first, because every byte value from 0 to 255 could be a
    // real answer; hence an int with -1 for empty.
    if ((ports.read(BASE + 0x0E) & 0x80) == 0) return -1;
    return ports.read(BASE + 0x0A);
  }

  // A single memory-to-device transfer of count + 1 bytes from BUFFER on
  // channel 1, programmed as a program does it.
  void programDma(std::uint16_t count) {
    // The channel is masked while it is being changed and unmasked by the last write, once
    // address, page and count are complete.
    ports.write(0x0A, 5);
    // Resets the controller's byte flip-flop, so that the next write to an address or count port
    // is taken as the low byte.
    ports.write(0x0C, 0);
    ports.write(0x0B, 0x49);
    ports.write(0x02, std::uint8_t(BUFFER));
    ports.write(0x02, std::uint8_t(BUFFER >> 8));
    ports.write(0x83, std::uint8_t(BUFFER >> 16));
    // The controller counts one less than the bytes to move: 9999, 27 0F in hexadecimal, goes out
    // as 0F and then 27 and moves 10000 bytes.
    ports.write(0x03, std::uint8_t(count));
    ports.write(0x03, std::uint8_t(count >> 8));
    ports.write(0x0A, 1);
  }

  // DMA and DSP for one normal-speed block of count + 1 samples.
  void playBlock(std::uint8_t timeConstant, std::uint16_t count) {
    // DMA comes first because the DSP's last count byte starts the block, and without a ready
    // channel no samples come. The time constant gives the rate as 1000000 / (256 − constant): 211
    // means 45 µs a sample.
    programDma(count);
    dspWrite(0x40);
    dspWrite(timeConstant);
    dspWrite(0x14);
    dspWrite(std::uint8_t(count));
    dspWrite(std::uint8_t(count >> 8));
  }

  void advanceMicros(std::int64_t micros) { clock.jumpTo(clock.nowMicros() + micros); }
  double nowSeconds() const { return double(clock.nowMicros()) / 1e6; }

  // Order matters: the card is built from the clock, DMA controller, memory and mixer, so they are
  // declared before it.
  Clock clock{ClockMode::Virtual, 0, CalendarDate{}};
  Memory memory;
  AudioMixer mixer;
  DmaController dma;
  SoundBlaster card{SoundCardType::SoundBlasterPro, clock, dma, memory, mixer};
  PortBus ports;
};

TEST_F(SoundBlasterTest, ResetAnswersAAAndTheSpeakerFollowsItsCommands) {
  EXPECT_EQ(dspRead(), -1);
  // A reset is a 1 followed by a 0 on this port; the answer AAh then waits in the read queue.
  ports.write(BASE + 6, 1);
  ports.write(BASE + 6, 0);
  EXPECT_EQ(dspRead(), 0xAA);
  EXPECT_EQ(dspRead(), -1);

  EXPECT_FALSE(card.speakerOn());
  dspWrite(0xD1);
  EXPECT_TRUE(card.speakerOn());
  // D8h asks for the speaker's state through the read queue: FFh for on, 00h for off.
  dspWrite(0xD8);
  EXPECT_EQ(dspRead(), 0xFF);
  dspWrite(0xD3);
  dspWrite(0xD8);
  EXPECT_EQ(dspRead(), 0x00);
}

TEST_F(SoundBlasterTest, TheMasterVolumeReadsBack) {
  // The first port selects a mixer register and the next one reads or writes it. The selection
  // stays, so the accesses below need not repeat it.
  ports.write(BASE + 4, 0x22);
  EXPECT_EQ(ports.read(BASE + 5), 0xCC) << "power-on value";
  ports.write(BASE + 5, 0xDD);
  EXPECT_EQ(ports.read(BASE + 5), 0xDD);
  EXPECT_EQ(ports.read(BASE + 5) >> 4, 13);
  EXPECT_EQ(card.masterVolume(), 0xDD);
  ports.write(BASE + 4, 0x30);
  ports.write(BASE + 5, 0x11);  // another register leaves the master volume alone
  EXPECT_EQ(card.masterVolume(), 0xDD);
}

TEST_F(SoundBlasterTest, ABlockPlaysItsSamplesFromDmaAtTheTimeConstantsRate) {
  for (std::uint32_t index = 0; index < 10000; ++index) memory.write(BUFFER + index, 0x80);
  // Moves the start away from 0, so that a block that ignored the clock would be noticed.
  advanceMicros(250'000);
  playBlock(211, 9999);

  EXPECT_EQ(card.blocksStarted(), 1u);
  EXPECT_EQ(card.timeConstant(), 211);
  EXPECT_DOUBLE_EQ(card.rateHz(), 1e6 / 45);
  EXPECT_EQ(card.lastCount(), 9999);
  EXPECT_FALSE(card.highSpeed());
  const CardBlock& block = card.lastBlock();
  EXPECT_DOUBLE_EQ(block.startSeconds, 0.25);
  EXPECT_DOUBLE_EQ(block.rateHz, 1e6 / 45);
  EXPECT_EQ(block.samples, 10000u);
  // 10000 samples of 45 µs last 0.45 s, so the block ends at 0.70 s.
  EXPECT_DOUBLE_EQ(block.endSeconds(), 0.25 + 10000 * 45e-6);
  EXPECT_TRUE(dma.channel(1).masked) << "the transfer ran to terminal count";
  // The count goes one step below 0 at the end of the transfer and wraps to FFFFh.
  EXPECT_EQ(dma.channel(1).currentCount, 0xFFFF);

  // The time constant that a rate of 11025 gives (256 − 1000000 div 11025).
  playBlock(166, 99);
  EXPECT_DOUBLE_EQ(card.rateHz(), 1e6 / 90);
}

TEST_F(SoundBlasterTest, TheDspPlaysItsOwnCountAndNothingWithoutDma) {
  programDma(999);
  dspWrite(0x14);
  dspWrite(99);
  dspWrite(0);
  EXPECT_EQ(card.lastBlock().samples, 100u) << "a longer DMA block gives only what the DSP takes";

  dspWrite(0x14);  // the channel stands at terminal count: no samples come
  dspWrite(0xFF);
  dspWrite(0x00);
  // The second command starts no block, yet its count is still recorded: FFh and 00h make 255.
  EXPECT_EQ(card.blocksStarted(), 1u);
  EXPECT_EQ(card.lastCount(), 0xFF);
}

TEST_F(SoundBlasterTest, ABlockStartedWhileOneSoundsBeginsRightAfterIt) {
  // 22050 samples of 45 µs last 0.99225 s. At 0.95 s the block still sounds, so the second one
  // begins at 0.99225 s and not at the time of its command.
  playBlock(211, 22049);
  const double firstEnd = card.lastBlock().endSeconds();
  advanceMicros(950'000);
  playBlock(211, 22049);
  EXPECT_EQ(card.lastBlock().startSeconds, firstEnd) << "exactly, so the mixer joins them";
  const double secondEnd = card.lastBlock().endSeconds();

  advanceMicros(3'000'000);  // long after: the next block begins now
  playBlock(211, 22049);
  EXPECT_DOUBLE_EQ(card.lastBlock().startSeconds, nowSeconds());
  EXPECT_GT(card.lastBlock().startSeconds, secondEnd);

  // The third block began at 3.95 s and would sound until 4.94225 s; after the halt at 4.05 s the
  // fourth must not wait for that end.
  advanceMicros(100'000);
  dspWrite(0xD0);  // halt: what sounds stops, and the next block begins now
  playBlock(211, 22049);
  EXPECT_DOUBLE_EQ(card.lastBlock().startSeconds, nowSeconds());
  EXPECT_EQ(card.blocksStarted(), 4u);
}

TEST_F(SoundBlasterTest, HighSpeedTakesItsCountFromTheBlockSizeCommand) {
  // 44100 Hz as the system asks for it: the high byte of 65536 − 256000000 div 44100.
  const std::uint8_t timeConstant = std::uint8_t((65536 - 256'000'000 / 44100) >> 8);
  // Here the count goes in with 48h, and 91h starts the block without any bytes of its own. The
  // constant works out as 65536 − 5804 = 59732, whose high byte is 233, so the real rate is
  // 1000000 / 23, about 43478 Hz.
  programDma(22049);
  dspWrite(0x40);
  dspWrite(timeConstant);
  dspWrite(0x48);
  dspWrite(std::uint8_t(22049));
  dspWrite(std::uint8_t(22049 >> 8));
  dspWrite(0x91);

  EXPECT_TRUE(card.highSpeed());
  EXPECT_EQ(card.lastCount(), 22049);
  EXPECT_EQ(card.lastBlock().samples, 22050u);
  EXPECT_DOUBLE_EQ(card.lastBlock().rateHz, 1e6 / (256 - timeConstant));
  EXPECT_GT(card.rateHz(), 23000);

  // An ordinary 14h block takes the card out of high speed again.
  playBlock(211, 9);
  EXPECT_FALSE(card.highSpeed());
}

TEST_F(SoundBlasterTest, UnknownCommandsAreIgnored) {
  // The version must be the first thing in the queue afterwards, which shows that neither command
  // left an answer or swallowed E1h as its parameter.
  dspWrite(0x20);
  dspWrite(0xF8);
  dspWrite(0xE1);
  EXPECT_EQ(dspRead(), 3);
  EXPECT_EQ(dspRead(), 2);
  EXPECT_EQ(card.blocksStarted(), 0u);
}

// The DSP version by card type, as E1h reports it, and the BLASTER value
// and devices of a PC built with that card.
TEST(SoundBlasterModels, VersionBlasterAndThePcsDevicesFollowTheCardType) {
  // Pc needs a host to be built, but no program runs here, so the host has nothing to do.
  struct NoHost final : HostLink {
    std::int64_t service(Pc&) override { return Clock::NEVER; }
    std::int64_t idle(Pc&, std::int64_t, WakeOn) override { return Clock::NEVER; }
    void report(std::string_view) override {}
    bool canWaitForUser() const override { return false; }
    bool endsRunWithoutInput(const Pc&) const override { return false; }
  };
  struct Model {
    SoundCardType type;
    int major;
    int minor;
    const char* version;
    const char* blaster;
  };
  const Model models[] = {
      {SoundCardType::SoundBlaster, 2, 1, "2.01", "A220 I5 D1 T1"},
      {SoundCardType::SoundBlasterPro, 3, 2, "3.02", "A220 I5 D1 T4"},
      {SoundCardType::SoundBlaster16, 4, 5, "4.05", "A220 I5 D1 H5 T6"},
      {SoundCardType::None, 0xFF, 0xFF, "", ""},  // the open bus
  };
  for (const Model& model : models) {
    SCOPED_TRACE(model.version);
    // Host and Pc are new for each model, so no DSP state carries over from one card to the next.
    NoHost host;
    Pc pc(host, Clock(ClockMode::Virtual, 0, CalendarDate{}), std::filesystem::temp_directory_path(),
          PcHardware{model.type});
    EXPECT_EQ(pc.soundBlaster.versionText(), model.version);
    EXPECT_EQ(blasterValueOf(model.type), model.blaster);
    // An unset variable counts as an empty one, which is what the model without a card expects.
    EXPECT_EQ(pc.environment.get("BLASTER").value_or(""), model.blaster);

    pc.ports.write(BASE + 0x0C, 0xE1);
    // Holds without a card too, since FFh has bit 7 set; the same steps therefore serve all the
    // models.
    EXPECT_EQ(pc.ports.read(BASE + 0x0E) & 0x80, 0x80);
    EXPECT_EQ(pc.ports.read(BASE + 0x0A), model.major);
    EXPECT_EQ(pc.ports.read(BASE + 0x0A), model.minor);
    EXPECT_EQ(pc.ports.read(BASE + 0x0C) & 0x80, model.type == SoundCardType::None ? 0x80 : 0)
        << "no card: the open bus reads busy";
    // The FM chip comes with the card: its status reads something other than FFh exactly when a
    // card is fitted.
    EXPECT_EQ(pc.ports.read(0x388) == 0xFF, model.type == SoundCardType::None);
  }
}

}  // namespace
}  // namespace kemt
