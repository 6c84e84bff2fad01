#pragma once
// The sound card and the FM chip as the system drives them: the BLASTER
// settings, the FM chip test, the DSP and mixer writes, the card start of
// every wave, and the sound rows of the boot screen.
#include <string>
#include <string_view>

namespace kemt {

class Machine;

// Which DMA field of the configuration a BLASTER parse fills.
enum class DmaField { Shown, Transfer };

// Reads BLASTER into the base port, the interrupt line and one DMA field. A
// missing or empty variable gives the small error 00:05 and changes nothing.
void parseBlaster(Machine& machine, DmaField field);

// The FM chip's timer test at 388h: true when a chip answers.
bool detectFmChip(Machine& machine);
void fmWrite(Machine& machine, int reg, int value);

// Waits up to 10 ms of machine time for the DSP to take a byte, then writes
// it; false, with the small error 00:06, when it never became ready.
bool dspWrite(Machine& machine, int value);
bool setSpeaker(Machine& machine, bool on);
void mixerVolumeWrite(Machine& machine, int left, int right);

// The card start of every wave: BLASTER twice, speaker on, master volume
// DDh, the wave file opened as file 22. False when the card could not be
// used (no base port known, or a DSP that never became ready); then the
// file is not opened.
bool initSoundCard(Machine& machine, const std::string& fileName);

// The sound rows 4 to 6 of the boot screen, and cells 8 to 11.
void showSoundCardStatus(Machine& machine);

}  // namespace kemt
