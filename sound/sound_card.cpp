#include "sound/sound_card.h"

#include "kernel/base/machine.h"

namespace kemt {

void parseBlaster(Machine&, DmaField) {}
bool detectFmChip(Machine&) { return false; }
void fmWrite(Machine&, int, int) {}
bool dspWrite(Machine&, int) { return false; }
bool setSpeaker(Machine&, bool) { return false; }
void mixerVolumeWrite(Machine&, int, int) {}
bool initSoundCard(Machine&, const std::string&) { return false; }
void showSoundCardStatus(Machine&) {}

}  // namespace kemt
