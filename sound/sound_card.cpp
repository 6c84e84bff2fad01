/*
 * Drives a Sound Blaster style card and an FM chip through the machine's port bus. The BLASTER
 * text is parsed into machine.sound.config, and its base port then addresses the DSP and mixer
 * registers, so a parse must come before those calls; the FM test uses fixed ports and needs no
 * configuration. DSP traffic goes through dspWrite and dspRead, which poll a status bit against a
 * deadline in machine time. Two routines tie this together: initSoundCard prepares the card and
 * file for a wave, and showSoundCardStatus prints the findings and stores them in RAM cells.
 */
#include "sound/sound_card.h"

#include <cstdio>

#include "kernel/base/error_context.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/file_numbers.h"
#include "kernel/base/machine.h"
#include "kernel/base/small_error.h"
#include "kernel/base/waits.h"
#include "lang/data_cells.h"
#include "lang/syntax/numbers.h"

namespace kemt {
namespace {

constexpr std::string_view BLASTER_NOT_SET = " Small error 00:05: BLASTER environment variable not set!";
constexpr std::string_view DSP_NOT_RESPONDING = " Small error 00:06: Sound Blaster DSP not responding!";

constexpr int BASE_DIGITS = 3;
constexpr int BUSY_BIT = 0x80;
// Same bit as BUSY_BIT but with the opposite sense: here a set bit means go ahead, there it means
// wait.
constexpr int DATA_WAITING_BIT = 0x80;
constexpr int MASTER_VOLUME_REGISTER = 0x22;

// The FM chip's timer registers and the status bits of its test.
constexpr int FM_TIMER1_COUNT = 0x02;
constexpr int FM_TIMER_CONTROL = 0x04;
constexpr int FM_TIMERS_MASKED = 0x60;
constexpr int FM_FLAGS_RESET = 0x80;
constexpr int FM_TIMER1_START = 0x21;
// Timer 1 counts upwards and expires on overflow, so a start value of FFh overflows on the next
// tick.
constexpr int FM_TIMER1_LONGEST = 0xFF;
constexpr int FM_STATUS_BITS = 0xE0;
// Bit 7 reports that some timer expired and bit 6 that it was timer 1; bit 5, timer 2, must stay
// clear.
constexpr int FM_TIMER1_EXPIRED = 0xC0;
constexpr int FM_REGISTER_DELAY_READS = 6;
constexpr int FM_DATA_DELAY_READS = 35;
constexpr int FM_TIMER_WAIT_READS = 131;

constexpr int VOLUME_LEFT = 13, VOLUME_RIGHT = 13;  // DDh

constexpr int STATUS_COLOUR = 15;
constexpr int STATUS_COLUMN = 2;
constexpr int CARD_ROW = 4, BLASTER_ROW = 5, SETTINGS_ROW = 6;

// Row 4 for each card type the T field names; other types are unknown.
struct CardTypeText {
  int type;
  std::string_view text;
};
constexpr std::string_view SOUND_BLASTER_FOUND = " Sound Blaster or compatible found";
constexpr std::string_view SOUND_BLASTER_PRO_FOUND = " Sound Blaster Pro or compatible found";
constexpr CardTypeText CARD_TYPE_TEXTS[] = {
    {1, SOUND_BLASTER_FOUND},
    {2, SOUND_BLASTER_PRO_FOUND},
    {3, SOUND_BLASTER_FOUND},
    {4, SOUND_BLASTER_PRO_FOUND},
    {5, SOUND_BLASTER_PRO_FOUND},
    {6, " Sound Blaster 16/16ASP/AWE32 or compatible found"},
};
constexpr std::string_view UNKNOWN_CARD_TYPE = " Unknown sound card type found";

int hexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

// The one character at `at` as a decimal digit; 0 past the end or for any other character.
int digitAt(std::string_view value, std::size_t at) {
  if (at >= value.size()) return 0;
  const char character = value[at];
  return character >= '0' && character <= '9' ? character - '0' : 0;
}

// Up to three hex digits from `at` on, stopping at the first other character.
int hexFieldAt(std::string_view value, std::size_t at) {
  // For "220" the number grows 2, 34, 544, which is 220h. Three digits give at most FFFh, or 4095,
  // so the result fits the 16-bit base field. With no hex digit at the start it is 0, the value
  // initSoundCard takes as no base port.
  int number = 0;
  for (std::size_t index = at; index < value.size() && index < at + BASE_DIGITS; ++index) {
    const int digit = hexDigitValue(value[index]);
    if (digit < 0) break;
    number = number * 16 + digit;
  }
  return number;
}

std::uint16_t cardPort(const Machine& machine, int offset) {
  return std::uint16_t(machine.sound.config.base + offset);
}

void printStatusRow(VideoAdapter& display, int row, std::string_view text) {
  display.locate(row, STATUS_COLUMN);
  display.write(text);
  display.newLine();
}

// An unset variable and an empty one both come back as an empty string, so callers need a single
// test.
std::string blasterValue(const Machine& machine) {
  return machine.pc.environment.get("BLASTER").value_or(std::string());
}

// Opens the wave file for binary access as file 22; binary opening creates
// an empty file of a name that does not exist yet.
void openWaveFile(Machine& machine, const std::string& fileName) {
  DosFiles& files = machine.pc.files;
  // A name that is not found is first created through Output mode and closed again, which frees
  // the file number for the binary open below. If creating fails, nothing is reported here; the
  // open below raises the error.
  if (!machine.pc.drives.findExisting(fileName) && files.open(file_number::WAVE, fileName, FileMode::Output)) {
    files.close(file_number::WAVE);
  }
  openOrRaise(machine.pc, file_number::WAVE, fileName, FileMode::Binary);
}

}  // namespace

// A field whose letter is absent keeps its earlier value. "A220 I5 D1 T4" gives base 220h,
// interrupt 5 and DMA 1; the T is left to cardTypeOf. One call fills one DMA field, so a caller
// that wants both parses twice.
void parseBlasterValue(std::string_view value, SoundCardConfig& config, DmaField field) {
  for (std::size_t at = 0; at < value.size(); ++at) {
    switch (value[at]) {
      case 'A':
        config.base = std::int16_t(hexFieldAt(value, at + 1));
        break;
      case 'I':
        config.irq = std::int16_t(digitAt(value, at + 1));
        break;
      case 'D':
        (field == DmaField::Shown ? config.dmaShown : config.dmaTransfer) = std::int16_t(digitAt(value, at + 1));
        break;
      default:
        break;
    }
  }
}

int cardTypeOf(std::string_view value) {
  const std::size_t letter = value.find('T');
  return digitAt(value, letter == std::string_view::npos ? 0 : letter + 1);
}

void parseBlaster(Machine& machine, DmaField field) {
  const std::string value = blasterValue(machine);
  if (value.empty()) {
    smallError(machine, BLASTER_NOT_SET);
    return;
  }
  parseBlasterValue(value, machine.sound.config, field);
}

void fmWrite(Machine& machine, int reg, int value) {
  PortBus& ports = machine.pc.ports;
  ports.write(card_port::FM_INDEX, std::uint8_t(reg));
  // The values read are dropped; the reads only pass the time the chip needs after an index write,
  // and the longer run below does so after the data write.
  for (int read = 0; read < FM_REGISTER_DELAY_READS; ++read) ports.read(card_port::FM_INDEX);
  ports.write(card_port::FM_DATA, std::uint8_t(value));
  for (int read = 0; read < FM_DATA_DELAY_READS; ++read) ports.read(card_port::FM_INDEX);
}

bool detectFmChip(Machine& machine) {
  PortBus& ports = machine.pc.ports;
  fmWrite(machine, FM_TIMER_CONTROL, FM_TIMERS_MASKED);
  // The flag reset is a write of its own because the chip ignores the other bits of this register
  // when bit 7 is set.
  fmWrite(machine, FM_TIMER_CONTROL, FM_FLAGS_RESET);
  const int firstStatus = ports.read(card_port::FM_INDEX);
  fmWrite(machine, FM_TIMER1_COUNT, FM_TIMER1_LONGEST);
  fmWrite(machine, FM_TIMER_CONTROL, FM_TIMER1_START);
  for (int read = 0; read < FM_TIMER_WAIT_READS; ++read) ports.read(card_port::FM_INDEX);
  const int secondStatus = ports.read(card_port::FM_INDEX);
  // Masks the timers and clears the flags again, so that a later test starts from a clear status.
  fmWrite(machine, FM_TIMER_CONTROL, FM_TIMERS_MASKED);
  fmWrite(machine, FM_TIMER_CONTROL, FM_FLAGS_RESET);
  // Both readings must fit: 00h and then C0h passes, while a port that always reads FFh fails at
  // the first, since FFh & E0h is E0h.
  return (firstStatus & FM_STATUS_BITS) == 0 && (secondStatus & FM_STATUS_BITS) == FM_TIMER1_EXPIRED;
}

bool dspWrite(Machine& machine, int value) {
  PortBus& ports = machine.pc.ports;
  const std::uint16_t port = cardPort(machine, card_port::DSP_WRITE);
  // The port that takes the byte also reports the busy state when read, so it is polled until bit
  // 7 clears and written only then.
  const bool ready = waitUntilReady(machine, machine.pc.clock.nowMicros() + DSP_WAIT_MICROS,
                                    [&] { return (ports.read(port) & BUSY_BIT) == 0; });
  if (!ready) {
    smallError(machine, DSP_NOT_RESPONDING);
    return false;
  }
  ports.write(port, std::uint8_t(value));
  return true;
}

int dspRead(Machine& machine) {
  PortBus& ports = machine.pc.ports;
  const std::uint16_t status = cardPort(machine, card_port::DSP_READ_STATUS);
  const bool waiting = waitUntilReady(machine, machine.pc.clock.nowMicros() + DSP_WAIT_MICROS,
                                      [&] { return (ports.read(status) & DATA_WAITING_BIT) != 0; });
  // A byte is 0 to 255, so -1 cannot be mistaken for an answer of 0.
  if (!waiting) return -1;
  return ports.read(cardPort(machine, card_port::DSP_READ_DATA));
}

bool askDspVersion(Machine& machine) {
  if (!dspWrite(machine, dsp_command::VERSION)) return false;
  const int major = dspRead(machine);
  // Without a major number the second read is skipped, which saves another full wait on a silent
  // DSP.
  const int minor = major < 0 ? -1 : dspRead(machine);
  // Version 4.05 is stored as 405. The result is still true when no answer came, so callers must
  // check for 0.
  machine.sound.dspVersion = minor < 0 ? 0 : major * 100 + minor;
  return true;
}

bool setSpeaker(Machine& machine, DspSpeaker state) {
  return dspWrite(machine, state == DspSpeaker::On ? dsp_command::SPEAKER_ON : dsp_command::SPEAKER_OFF);
}

void mixerVolumeWrite(Machine& machine, int left, int right) {
  PortBus& ports = machine.pc.ports;
  ports.write(cardPort(machine, card_port::MIXER_INDEX), MASTER_VOLUME_REGISTER);
  // Left takes the high four bits and right the low four: 13 and 13 give 221, or DDh. Both must be
  // 0 to 15, as a right value of 16 would carry into the left side.
  ports.write(cardPort(machine, card_port::MIXER_DATA), std::uint8_t(left * 16 + right));
}

MasterVolume mixerVolumeRead(Machine& machine) {
  PortBus& ports = machine.pc.ports;
  // The index selects the register for both data reads that follow.
  ports.write(cardPort(machine, card_port::MIXER_INDEX), MASTER_VOLUME_REGISTER);
  MasterVolume volume;
  volume.left = ports.read(cardPort(machine, card_port::MIXER_DATA)) >> 4;
  volume.right = ports.read(cardPort(machine, card_port::MIXER_DATA)) & 0x0F;
  return volume;
}

bool initSoundCard(Machine& machine, const std::string& fileName) {
  // Each parse reports an unset variable itself, so the small error then appears twice.
  parseBlaster(machine, DmaField::Shown);
  parseBlaster(machine, DmaField::Transfer);
  // Without a base port there is no card to address: nothing is written anywhere.
  if (machine.sound.config.base == 0) return false;
  // The first DSP write also shows whether the card responds, so it comes before the mixer and the
  // file are touched.
  if (!setSpeaker(machine, DspSpeaker::On)) return false;
  mixerVolumeWrite(machine, VOLUME_LEFT, VOLUME_RIGHT);
  openWaveFile(machine, fileName);
  return true;
}

void showSoundCardStatus(Machine& machine) {
  VideoAdapter& display = machine.pc.video;
  SoundCardConfig& config = machine.sound.config;
  const std::string value = blasterValue(machine);
  // Parsed directly rather than through parseBlaster, so an unset variable raises no small error
  // here and the configuration keeps its values.
  parseBlasterValue(value, config, DmaField::Shown);
  display.setForeground(STATUS_COLOUR);
  // The negative texts go out first and are overwritten on the same rows when the chip test
  // succeeds.
  printStatusRow(display, CARD_ROW, " NO Soundcard NOT found");
  printStatusRow(display, BLASTER_ROW, " BLASTER environment variable is not set!");
  // The trailing spaces cover the end of the longer text printed before on this row.
  if (detectFmChip(machine)) printStatusRow(display, BLASTER_ROW, " BLASTER environment variable is set!       ");
  char base[8];
  // The 16-bit cast keeps the text to four digits at most, well within the buffer; a base of 544
  // prints as 220.
  std::snprintf(base, sizeof base, "%X", unsigned(std::uint16_t(config.base)));
  printStatusRow(display, SETTINGS_ROW,
                 " I/O: " + std::string(base) + "  IRQ:" + formatInteger(config.irq) + " " + " DMA:" +
                     formatInteger(config.dmaShown) + " ");
  auto& cells = machine.dataCells.ramCells;
  cells[ram_cell::SOUND_BASE_PORT] = config.base;
  cells[ram_cell::SOUND_IRQ] = config.irq;
  cells[ram_cell::SOUND_DMA] = config.dmaShown;
  // Without a chip the routine ends here: the type and its cell keep their old values, while the
  // three cells above are already updated.
  if (!detectFmChip(machine)) return;
  config.type = std::int16_t(cardTypeOf(value));
  cells[ram_cell::SOUND_CARD_TYPE] = config.type;
  std::string_view text = UNKNOWN_CARD_TYPE;
  // A type outside the table, such as 0 for a value without a usable digit, leaves the unknown
  // text in place.
  for (const CardTypeText& entry : CARD_TYPE_TEXTS) {
    if (entry.type == config.type) text = entry.text;
  }
  printStatusRow(display, CARD_ROW, text);
}

}  // namespace kemt
