// The card settings read from BLASTER, the DSP and mixer writes, and the
// sound rows of the boot screen.
#include "sound/sound_card.h"

#include <string>

#include "tests/support/sound_machine.h"

namespace kemt::testing {
namespace {

// Follows the BLASTER text from its letters to its effect on the emulated card. Plain tests pass
// strings straight to the parser and the type lookup. The fixture tests build a machine, give it a
// base port either directly in its sound configuration or through the environment variable, and
// then look at the card, the clock, the screen, the files and the data cells. The base port has to
// be set before a DSP or mixer call, because the card answers only at its own port.
struct BlasterCase {
  std::string_view value;
  SoundCardConfig expected;  // from a configuration of 0 everywhere
};

TEST(ParseBlasterValue, ReadsEachFieldWithItsQuirks) {
  const BlasterCase cases[] = {
      {"A220 I5 D1 T4", {0x220, 5, 1, 0, 0}},
      {"A220 I10 D1", {0x220, 1, 1, 0, 0}},    // one character for I
      {"a220 i5 d1 t4", {0, 0, 0, 0, 0}},       // case matters
      {"A22G I5", {0x22, 5, 0, 0, 0}},          // hex stops at the first other character
      {"A1234", {0x123, 0, 0, 0, 0}},           // at most three digits
      {"Aff0", {0xFF0, 0, 0, 0, 0}},            // hex digits in either case
      {"AX I", {0, 0, 0, 0, 0}},                // no digits, nothing after the letter
      {"A240 I7 A220 I5", {0x220, 5, 0, 0, 0}},  // later fields win
      {"A2D0", {0x2D0, 0, 0, 0, 0}},            // the D inside A's digits counts too
      {"A220 IX D-", {0x220, 0, 0, 0, 0}},      // a non-digit reads as 0
  };
  for (const BlasterCase& test : cases) {
    SoundCardConfig config;
    // DmaField::Shown sends the digit after D to dmaShown, so dmaTransfer has to stay 0 in every
    // case, even for "D1".
    parseBlasterValue(test.value, config, DmaField::Shown);
    EXPECT_EQ(config.base, test.expected.base) << test.value;
    EXPECT_EQ(config.irq, test.expected.irq) << test.value;
    EXPECT_EQ(config.dmaShown, test.expected.dmaShown) << test.value;
    EXPECT_EQ(config.dmaTransfer, 0) << test.value;
  }
}

TEST(ParseBlasterValue, FillsTheDmaFieldAskedForAndKeepsWhatNoFieldNames) {
  // The values are in the order base, irq, dmaShown, dmaTransfer, type. They all differ, so a
  // write to the wrong field would show; only the 2 gives way to the 5 of "D5".
  SoundCardConfig config{0x300, 7, 3, 2, 4};
  parseBlasterValue("D5", config, DmaField::Transfer);
  EXPECT_EQ(config.base, 0x300);
  EXPECT_EQ(config.irq, 7);
  EXPECT_EQ(config.dmaShown, 3);
  EXPECT_EQ(config.dmaTransfer, 5);
  EXPECT_EQ(config.type, 4);
}

// Unlike the parser, where a later field replaces an earlier one, the first T wins here: "T6 T1"
// gives 6. Without a capital T the text's first character is read instead, so "5 A220" gives 5 and
// a letter there gives 0.
TEST(CardTypeOf, TakesTheDigitAfterTheFirstT) {
  EXPECT_EQ(cardTypeOf("A220 I5 D1 T4"), 4);
  EXPECT_EQ(cardTypeOf("A220 T6 T1"), 6);
  EXPECT_EQ(cardTypeOf("A220 I5 D1"), 0);  // no T: the first character, A
  EXPECT_EQ(cardTypeOf("5 A220"), 5);
  EXPECT_EQ(cardTypeOf("A220 T"), 0);
  EXPECT_EQ(cardTypeOf("A220 t4"), 0);
}

class SoundCardTest : public SoundMachine {};

TEST_F(SoundCardTest, MixerMasterVolumeIsWrittenAndReadBack) {
  Machine& machine = build();
  machine.sound.config.base = 0x220;
  mixerVolumeWrite(machine, 13, 13);
  // Volume 13 in both halves of the mixer byte: 13 × 16 + 13 = 0xDD.
  EXPECT_EQ(pc().soundBlaster.masterVolume(), 0xDD);
  const MasterVolume volume = mixerVolumeRead(machine);
  EXPECT_EQ(volume.left, 13);
  EXPECT_EQ(volume.right, 13);
}

TEST_F(SoundCardTest, DspWriteGivesUpAfterTenMillisecondsWithOneSmallError) {
  Machine& machine = build();
  machine.sound.config.base = 0x260;  // nothing answers there: the busy bit reads as set
  // Time is read from the machine's own clock, so the length of the wait can be compared exactly.
  const std::int64_t before = pc().clock.nowMicros();
  EXPECT_FALSE(dspWrite(machine, dsp_command::SPEAKER_ON));
  // The key at 0 s ends the small error's wait at once.
  EXPECT_EQ(pc().clock.nowMicros() - before, DSP_WAIT_MICROS);
  EXPECT_EQ(pc().video.rowText(1).substr(0, 53), " Small error 00:06: Sound Blaster DSP not responding!");
  EXPECT_EQ(pc().speaker.beeps(), 1u);

  // The same machine with the port corrected: the earlier timeout leaves nothing behind, and a
  // ready DSP takes the byte without the clock moving.
  machine.sound.config.base = 0x220;
  const std::int64_t ready = pc().clock.nowMicros();
  EXPECT_TRUE(dspWrite(machine, dsp_command::SPEAKER_ON));
  EXPECT_EQ(pc().clock.nowMicros(), ready);
  EXPECT_TRUE(pc().soundBlaster.speakerOn());
}

TEST_F(SoundCardTest, TheDspReportsItsVersion) {
  const std::pair<SoundCardType, int> cards[] = {{SoundCardType::SoundBlaster, 201},
                                                 {SoundCardType::SoundBlasterPro, 302},
                                                 {SoundCardType::SoundBlaster16, 405}};
  for (const auto& [card, version] : cards) {
    Machine& machine = build(card);
    machine.sound.config.base = 0x220;
    EXPECT_TRUE(askDspVersion(machine));
    EXPECT_EQ(machine.sound.dspVersion, version);
  }
}

TEST_F(SoundCardTest, InitSoundCardLeavesACardAloneWhenNoBasePortIsKnown) {
  // Two keys for the two small errors 00:05.
  Machine& machine = build(SoundCardType::SoundBlasterPro, "0 key SPACE\n0 key SPACE\n");
  pc().environment.set("BLASTER", "");
  EXPECT_FALSE(initSoundCard(machine, "W.WAV"));
  // One beep for each small error, so two beeps mean that both were reported.
  EXPECT_EQ(pc().speaker.beeps(), 2u);
  EXPECT_EQ(pc().video.rowText(1).substr(0, 57), " Small error 00:05: BLASTER environment variable not set!");
  // The card is present but its port is unknown, so initialisation returns false with the speaker
  // off, the volume as at power-on and file 22, the wave file, not opened.
  EXPECT_FALSE(pc().soundBlaster.speakerOn());
  EXPECT_EQ(pc().soundBlaster.masterVolume(), SoundBlaster::POWER_ON_MASTER_VOLUME);
  EXPECT_FALSE(pc().files.isOpen(22));
}

TEST_F(SoundCardTest, InitSoundCardStartsTheCardAndCreatesAMissingWaveFile) {
  Machine& machine = build();
  pc().environment.set("BLASTER", "A220 I7 D3 T4");
  EXPECT_TRUE(initSoundCard(machine, "NEW.WAV"));
  EXPECT_EQ(machine.sound.config.irq, 7);
  EXPECT_EQ(machine.sound.config.dmaShown, 3);
  // Initialisation fills both DMA fields from the single D3, while one parseBlasterValue call
  // fills only the field it is asked for.
  EXPECT_EQ(machine.sound.config.dmaTransfer, 3);
  EXPECT_EQ(machine.sound.config.type, 0);  // read at start-up only
  EXPECT_TRUE(pc().soundBlaster.speakerOn());
  EXPECT_EQ(pc().soundBlaster.masterVolume(), 0xDD);
  EXPECT_TRUE(pc().files.isOpen(22));
  // NEW.WAV did not exist before the call; it is created empty and left open.
  EXPECT_EQ(pc().files.length(22), 0);
}

struct StatusCase {
  SoundCardType card;
  std::string_view blaster;
  std::string_view cardRow, blasterRow, settingsRow;
  float type;  // cell 8
};

TEST_F(SoundCardTest, BootScreenRowsFollowTheFmChipAndTheTField) {
  const std::string_view notSet = "  BLASTER environment variable is not set!";
  // The trailing blanks are compared too, so nothing may stand directly after "set!" in the row.
  const std::string_view set = "  BLASTER environment variable is set!       ";
  const StatusCase cases[] = {
      {SoundCardType::SoundBlasterPro, "A220 I5 D1 T4", "  Sound Blaster Pro or compatible found", set,
       "  I/O: 220  IRQ: 5  DMA: 1 ", 4},
      {SoundCardType::SoundBlaster, "A220 I5 D1 T1", "  Sound Blaster or compatible found", set,
       "  I/O: 220  IRQ: 5  DMA: 1 ", 1},
      {SoundCardType::SoundBlaster16, "A220 I5 D1 H5 T6", "  Sound Blaster 16/16ASP/AWE32 or compatible found",
       set, "  I/O: 220  IRQ: 5  DMA: 1 ", 6},
      {SoundCardType::SoundBlasterPro, "A220 I5 D1", "  Unknown sound card type found", set,
       "  I/O: 220  IRQ: 5  DMA: 1 ", 0},
      {SoundCardType::SoundBlasterPro, "a220 i5 d1 t4", "  Unknown sound card type found", set,
       "  I/O: 0  IRQ: 0  DMA: 0 ", 0},
      // The FM chip decides: a missing variable still shows a card, of type 0.
      {SoundCardType::SoundBlasterPro, "", "  Unknown sound card type found", set, "  I/O: 0  IRQ: 0  DMA: 0 ", 0},
      // Without the FM chip the variable's presence does not count.
      {SoundCardType::None, "A220 I5 D1 T4", "  NO Soundcard NOT found", notSet, "  I/O: 220  IRQ: 5  DMA: 1 ", 0},
  };
  for (const StatusCase& test : cases) {
    Machine& machine = build(test.card);
    pc().environment.set("BLASTER", test.blaster);
    showSoundCardStatus(machine);
    // Cuts the row to the length of the expected text, so whatever stands further right is not
    // compared.
    const auto row = [&](int number, std::size_t width) { return pc().video.rowText(number).substr(0, width); };
    EXPECT_EQ(row(4, test.cardRow.size()), test.cardRow) << test.blaster;
    EXPECT_EQ(row(5, test.blasterRow.size()), test.blasterRow) << test.blaster;
    EXPECT_EQ(row(6, test.settingsRow.size()), test.settingsRow) << test.blaster;
    EXPECT_EQ(machine.dataCells.ramCells[8], test.type) << test.blaster;
    // The cell holds the port as a plain number: the row shows 220 in hexadecimal, the cell 544.
    EXPECT_EQ(machine.dataCells.ramCells[9], float(machine.sound.config.base)) << test.blaster;
    EXPECT_EQ(machine.dataCells.ramCells[11], float(machine.sound.config.dmaShown)) << test.blaster;
  }
}

}  // namespace
}  // namespace kemt::testing
