#include "platform/speaker.h"

namespace kemt {

void Speaker::beep() { ++beeps_; }

}  // namespace kemt
