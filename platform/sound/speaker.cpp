#include "platform/sound/speaker.h"

namespace kemt {

void Speaker::beep() { ++beeps_; }

void Speaker::tone(double frequencyHz, double lengthTicks) {
  ++tones_;
  lastTone_ = {frequencyHz, lengthTicks};
}

}  // namespace kemt
