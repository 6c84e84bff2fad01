#pragma once
// The sound card and the FM chip as the system drives them: the BLASTER
// settings, the FM chip test, the DSP and mixer writes, the card start of
// every wave, and the sound rows of the boot screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "sound/sound_state.h"

namespace kemt {

class Machine;

// The card's registers, as offsets from its base port.
namespace card_port {
constexpr int MIXER_INDEX = 0x04;
constexpr int MIXER_DATA = 0x05;
constexpr int DSP_READ_DATA = 0x0A;
constexpr int DSP_WRITE = 0x0C;        // reading it: bit 7 set while the DSP is busy
constexpr int DSP_READ_STATUS = 0x0E;  // bit 7 set while data waits to be read
constexpr int FM_INDEX = 0x388;        // a port of its own, not an offset
constexpr int FM_DATA = 0x389;
}  // namespace card_port

// The DSP commands the system sends.
namespace dsp_command {
constexpr int SPEAKER_ON = 0xD1;
constexpr int SPEAKER_OFF = 0xD3;
constexpr int TIME_CONSTANT = 0x40;
constexpr int SINGLE_CYCLE_OUTPUT = 0x14;  // 8-bit DMA output, count low and high follow
constexpr int BLOCK_SIZE = 0x48;           // count low and high for the high-speed output
constexpr int HIGH_SPEED_OUTPUT = 0x91;
constexpr int HALT_DMA = 0xD0;
constexpr int VERSION = 0xE1;  // answers the major, then the minor number
}  // namespace dsp_command

// The longest the system waits for the DSP to take or give a byte.
constexpr std::int64_t DSP_WAIT_MICROS = 10'000;

// Which DMA field of the configuration a BLASTER parse fills.
enum class DmaField { Shown, Transfer };
enum class DspSpeaker { On, Off };

// Reads a BLASTER value into the base port, the interrupt line and one DMA
// field: every upper-case A, I and D counts wherever it stands and a later
// one wins; A takes up to three hex digits, I and D one decimal digit (0
// for anything else). Lower-case letters are ignored.
void parseBlasterValue(std::string_view value, SoundCardConfig& config, DmaField field);
// The card type: the digit after the first T (the first character without
// a T), 0 when that is not a digit.
int cardTypeOf(std::string_view value);

// Reads BLASTER into the configuration. A missing or empty variable gives the
// small error 00:05 and changes nothing.
void parseBlaster(Machine& machine, DmaField field);

// The FM chip's timer test at 388h: true when a chip answers.
bool detectFmChip(Machine& machine);
// Writes an FM chip register, with the status reads the chip needs as delays.
void fmWrite(Machine& machine, int reg, int value);

// Waits up to 10 ms of machine time for the DSP to take a byte, then writes
// it; false, with the small error 00:06, when it never became ready.
bool dspWrite(Machine& machine, int value);
// Waits up to 10 ms of machine time for a byte from the DSP; -1 when none came.
int dspRead(Machine& machine);
// Asks the DSP its version (E1h) into machine.sound.dspVersion, 0 when it gives
// no answer. False, with the small error 00:06, when it does not take the question.
bool askDspVersion(Machine& machine);
bool setSpeaker(Machine& machine, DspSpeaker state);

// The master volume of the card's mixer (register 22h), each side 0 to 15.
struct MasterVolume {
  int left = 0;
  int right = 0;
};
void mixerVolumeWrite(Machine& machine, int left, int right);
MasterVolume mixerVolumeRead(Machine& machine);

// The card start of every wave: BLASTER twice, speaker on, master volume
// DDh, the wave file opened as file 22 (created empty when missing; a name
// that cannot be opened is a run-time error). False when the card could not
// be used (no base port known, or a DSP that never became ready); then the
// file is not opened.
bool initSoundCard(Machine& machine, const std::string& fileName);

// The sound rows 4 to 6 of the boot screen, and cells 8 to 11.
void showSoundCardStatus(Machine& machine);

}  // namespace kemt
