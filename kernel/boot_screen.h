#pragma once
// The boot screen: a box over rows 1 to 12 of the text screen with the
// title, the sound card, the display, the memory and the machine type.
#include "kernel/base/machine.h"
#include "kernel/hardware_queries.h"

namespace kemt {

// Draws the boot screen on the 80 × 25 text screen for the adapter that the
// mode trial found, querying the sound card, the memory and the model byte
// on the way, and leaves the text colour at 15.
void showBootScreen(Machine& machine, const DetectedVideo& video);

}  // namespace kemt
