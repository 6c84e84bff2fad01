// Wave playback: blocks read at their offsets and sent to the card on time,
// their lengths and rates, the stop and the cut, the channels and speeds
// the card refuses, and waves that cannot play.
#include "sound/wave_player.h"

#include <functional>
#include <string>

#include "tests/support/recording_card.h"
#include "tests/support/sound_machine.h"

namespace kemt::testing {
namespace {

constexpr int BLOCK = WavePlayer::WAVE_CHUNK_BYTES;
constexpr int HEADER = WavePlayer::WAVE_HEADER_BYTES;

// A wave of a header and `samples` sample bytes; each byte of the file is
// its offset modulo 251, so a block shows where it was read from.
std::string waveOf(int samples) {
  std::string bytes(std::size_t(HEADER + samples), '\0');
  for (std::size_t offset = 0; offset < bytes.size(); ++offset) bytes[offset] = char(offset % 251);
  return bytes;
}

std::uint8_t byteAt(int offset) { return std::uint8_t(offset % 251); }

class WavePlayerTest : public SoundMachine {
 protected:
  // Plays w.wav from the first command on, then loops.
  EndReason play(std::initializer_list<std::string_view> before = {}) {
    std::vector<std::string_view> lines(before);
    for (const std::string_view line : {"WAVEPLAY", "w.wav", "LOOP", "GOTO", "loop", "REPAIR", "GOTO", "loop"}) {
      lines.push_back(line);
    }
    std::string text;
    for (const std::string_view line : lines) text += std::string(line) + "\r\n";
    scratch_.write("os.os", text);
    return runMachine(machine(), "OS.OS");
  }
  // A recording card at 240h that BLASTER names.
  support::RecordingCard& recordingCard(std::uint8_t major = 3, std::uint8_t minor = 2) {
    card_ = std::make_unique<support::RecordingCard>(pc().memory, major, minor);
    pc().ports.attach(support::RecordingCard::BASE_PORT, support::RecordingCard::PORT_COUNT, *card_);
    pc().environment.set("BLASTER", "A240 I5 D1 T4");
    return *card_;
  }
  const WavePlayer& wave() { return machine().sound.wave; }
  bool fileOpen() { return wave().fileOpen; }

 private:
  std::unique_ptr<support::RecordingCard> card_;
};

TEST_F(WavePlayerTest, WholeBlocksAreReadAtTheirOffsetsAndAnEmptyReadEndsTheWave) {
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 6);
  scratch_.write("w.wav", waveOf(3 * BLOCK));
  support::RecordingCard& card = recordingCard();
  EXPECT_EQ(play(), EndReason::Until);
  ASSERT_EQ(card.blocks.size(), 4u);
  for (int block = 0; block < 3; ++block) {
    const int offset = HEADER + block * BLOCK;  // 44, 22094, 44144
    EXPECT_EQ(card.blocks[std::size_t(block)].first, byteAt(offset)) << block;
    EXPECT_EQ(card.blocks[std::size_t(block)].last, byteAt(offset + BLOCK - 1)) << block;
  }
  // The third read filled the buffer, so a fourth block came from a read
  // that delivered nothing: silence, and the end.
  EXPECT_EQ(card.blocks[3].first, 0x80);
  EXPECT_EQ(card.blocks[3].last, 0x80);
  EXPECT_EQ(wave().blocks, 4);
  EXPECT_FALSE(wave().playing);
  EXPECT_FALSE(fileOpen());
}

TEST_F(WavePlayerTest, AShortWavePlaysOneBlockOfItsLength) {
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 3);
  scratch_.write("w.wav", waveOf(10000));
  EXPECT_EQ(play(), EndReason::Until);
  const SoundBlaster& card = pc().soundBlaster;
  EXPECT_EQ(card.blocksStarted(), 1u);
  EXPECT_EQ(card.lastCount(), 9999);
  EXPECT_EQ(card.timeConstant(), 211);
  ASSERT_TRUE(pc().dma.lastProgrammed());
  const DmaProgram& dma = *pc().dma.lastProgrammed();
  EXPECT_EQ(dma.channel, 1);
  EXPECT_EQ(dma.linearAddress, WAVE_BUFFER_ADDRESS);
  EXPECT_EQ(dma.count, 9999);
  EXPECT_EQ(dma.mode, 0x49);
  EXPECT_EQ(wave().blocks, 1);
  EXPECT_FALSE(wave().playing);
  EXPECT_FALSE(fileOpen());
}

TEST_F(WavePlayerTest, AtHalfTheRateEachBlockLastsTwoSeconds) {
  // The first block is due 0.95 s after the command, the second 1.95 s later.
  const std::pair<double, unsigned> checks[] = {{0.8, 0}, {2.5, 1}, {3.5, 2}};
  for (const auto& [untilSeconds, blocks] : checks) {
    build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", untilSeconds);
    scratch_.write("w.wav", waveOf(3 * BLOCK));
    EXPECT_EQ(play({"TORAM", "14", "11025"}), EndReason::Until);
    EXPECT_EQ(pc().soundBlaster.blocksStarted(), blocks) << untilSeconds;
    if (blocks > 0) {
      EXPECT_EQ(pc().soundBlaster.timeConstant(), 166);
    }
  }
}

TEST_F(WavePlayerTest, StopWaveLetsTheStartedBlockPlayAndStartsNoOther) {
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 5);
  scratch_.write("w.wav", waveOf(3 * BLOCK));
  support::RecordingCard& card = recordingCard();
  scratch_.write("os.os", "WAVEPLAY\r\nw.wav\r\nSTOPWAVE\r\nLOOP\r\nGOTO\r\nloop\r\nREPAIR\r\nGOTO\r\nloop\r\n");
  EXPECT_EQ(runMachine(machine(), "OS.OS"), EndReason::Until);
  EXPECT_EQ(card.blocks.size(), 1u);
  EXPECT_EQ(card.dspBytes.size(), 6u);  // speaker on and one block; no halt: it plays to its end
  EXPECT_FALSE(wave().playing);
  EXPECT_EQ(wave().blocks, 0);
  EXPECT_FALSE(fileOpen());
}

TEST_F(WavePlayerTest, TheFirstBlockOfANewWaveCutsWhatStillSounds) {
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 0.5);
  scratch_.write("w.wav", waveOf(3 * BLOCK));
  support::RecordingCard& card = recordingCard();
  EXPECT_EQ(play({"WAVEPLAY", "w.wav", "STOPWAVE"}), EndReason::Until);
  const int count = BLOCK - 1;
  const std::vector<std::uint8_t> expected = {
      dsp_command::SPEAKER_ON, dsp_command::TIME_CONSTANT, 211, dsp_command::SINGLE_CYCLE_OUTPUT,
      std::uint8_t(count & 0xFF), std::uint8_t(count >> 8),
      // "STOPWAVE" sends nothing; the new wave: the card start, the halt, its first block.
      dsp_command::SPEAKER_ON, dsp_command::HALT_DMA, dsp_command::TIME_CONSTANT, 211,
      dsp_command::SINGLE_CYCLE_OUTPUT, std::uint8_t(count & 0xFF), std::uint8_t(count >> 8)};
  EXPECT_EQ(card.dspBytes, expected);
  EXPECT_TRUE(wave().playing);
  EXPECT_EQ(wave().blocks, 1);
}

TEST_F(WavePlayerTest, AChannelAboveThreeGivesTheSmallErrorAtEveryBlock) {
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n2 key a\n4 key b\n6 key c\n", 10);
  pc().environment.set("BLASTER", "A220 I5 D5 T4");
  scratch_.write("w.wav", waveOf(2 * BLOCK + 100));
  EXPECT_EQ(play(), EndReason::Until);
  EXPECT_EQ(pc().video.rowText(1).substr(0, 56), " Small error 00:03: DMA channels 0-3 only are supported.");
  EXPECT_EQ(pc().speaker.beeps(), 3u);
  // Counted and read through to the end, but nothing reached controller or card.
  EXPECT_EQ(wave().blocks, 3);
  EXPECT_FALSE(wave().playing);
  EXPECT_FALSE(fileOpen());
  EXPECT_EQ(pc().soundBlaster.blocksStarted(), 0u);
  EXPECT_FALSE(pc().dma.lastProgrammed());
}

TEST_F(WavePlayerTest, HighSpeedNeedsADspOfVersionThree) {
  build(SoundCardType::SoundBlaster, "0 key SPACE\n1 key a\n", 3);
  scratch_.write("w.wav", waveOf(10000));
  EXPECT_EQ(play({"TORAM", "14", "44100"}), EndReason::Until);
  EXPECT_EQ(machine().sound.dspVersion, 201);
  // The line is longer than the screen is wide and goes on on row 2.
  const std::string line = " Small error 00:04: You need a Sound Blaster with a DSP v3.x+ to play at high speed.";
  EXPECT_EQ(pc().video.rowText(1), line.substr(0, 80));
  EXPECT_EQ(pc().video.rowText(2).substr(0, 4), line.substr(80));
  EXPECT_EQ(pc().speaker.beeps(), 1u);
  EXPECT_EQ(pc().soundBlaster.blocksStarted(), 0u);

  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 3);
  scratch_.write("w.wav", waveOf(10000));
  EXPECT_EQ(play({"TORAM", "14", "44100"}), EndReason::Until);
  EXPECT_EQ(machine().sound.dspVersion, 302);
  const SoundBlaster& card = pc().soundBlaster;
  EXPECT_EQ(card.blocksStarted(), 1u);
  EXPECT_TRUE(card.highSpeed());
  EXPECT_EQ(card.timeConstant(), 233);  // high byte of 65536 − 256000000 div 44100
  EXPECT_EQ(card.lastCount(), 9999);
  EXPECT_EQ(pc().speaker.beeps(), 0u);
}

struct NoCardCase {
  std::string_view name;
  SoundCardType card;
  std::function<void(Pc&)> prepare;
  std::uint64_t smallErrors;
};

TEST_F(WavePlayerTest, WithoutACardToUseNothingPlays) {
  const NoCardCase cases[] = {
      {"no BLASTER", SoundCardType::SoundBlasterPro, [](Pc& pc) { pc.environment.set("BLASTER", ""); }, 2},
      {"no card", SoundCardType::None, [](Pc&) {}, 2},
      {"nothing at the port", SoundCardType::SoundBlasterPro,
       [](Pc& pc) { pc.environment.set("BLASTER", "A260 I5 D1 T4"); }, 1},
  };
  for (const NoCardCase& test : cases) {
    build(test.card, "0 key SPACE\n0.5 key a\n1 key b\n", 3);
    test.prepare(pc());
    scratch_.write("w.wav", waveOf(10000));
    EXPECT_EQ(play(), EndReason::Until) << test.name;
    EXPECT_EQ(pc().speaker.beeps(), test.smallErrors) << test.name;
    EXPECT_FALSE(wave().playing) << test.name;
    EXPECT_FALSE(fileOpen()) << test.name;
    EXPECT_FALSE(pc().soundBlaster.speakerOn()) << test.name;
    EXPECT_EQ(pc().soundBlaster.blocksStarted(), 0u) << test.name;
  }
}

TEST_F(WavePlayerTest, AWaveWithoutSamplesPlaysNothingAndStops) {
  const std::pair<std::string_view, int> files[] = {{"header only", HEADER}, {"short header", 10}, {"missing", -1}};
  for (const auto& [name, bytes] : files) {
    build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 2);
    std::filesystem::remove(scratch_.path() / "w.wav");
    std::filesystem::remove(scratch_.path() / "W.WAV");
    if (bytes >= 0) scratch_.write("w.wav", waveOf(0).substr(0, std::size_t(bytes)));
    EXPECT_EQ(play(), EndReason::Until) << name;
    EXPECT_FALSE(wave().playing) << name;
    EXPECT_FALSE(fileOpen()) << name;
    EXPECT_EQ(wave().blocks, 0) << name;
    EXPECT_FALSE(pc().dma.lastProgrammed()) << name;
    EXPECT_EQ(pc().soundBlaster.blocksStarted(), 0u) << name;
  }
  // The binary open created the missing file, empty.
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "W.WAV") || std::filesystem::exists(scratch_.path() / "w.wav"));
}

TEST_F(WavePlayerTest, ARateOfZeroOrBelowMakesNoBlockDue) {
  for (const std::string_view rate : {"0", "-22050", "0.4"}) {
    build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 3);
    scratch_.write("w.wav", waveOf(10000));
    EXPECT_EQ(play({"TORAM", "14", rate}), EndReason::Until) << rate;
    EXPECT_TRUE(wave().playing) << rate;
    EXPECT_EQ(wave().blocks, 0) << rate;
    EXPECT_EQ(pc().speaker.beeps(), 0u) << rate;
  }
}

TEST_F(WavePlayerTest, DelayAndInputKeepTheWaveGoing) {
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 5);
  scratch_.write("w.wav", waveOf(3 * BLOCK));
  EXPECT_EQ(play({"WAVEPLAY", "w.wav", "DELAY", "100"}), EndReason::Until);
  EXPECT_EQ(pc().soundBlaster.blocksStarted(), 4u);
  EXPECT_FALSE(wave().playing);

  // "INPUT" waits for a key that never comes: the run ends once nothing is left to play.
  build(SoundCardType::SoundBlasterPro, "0 key SPACE\n", 30);
  scratch_.write("w.wav", waveOf(3 * BLOCK));
  EXPECT_EQ(play({"WAVEPLAY", "w.wav", "INPUT", "0", "0", "0"}), EndReason::Idle);
  EXPECT_EQ(pc().soundBlaster.blocksStarted(), 4u);
  EXPECT_LT(seconds(), 4.5);
}

}  // namespace
}  // namespace kemt::testing
