#pragma once
// A machine on a headless PC with a chosen display adapter, for tests that
// call the BIOS and the start-up queries without running a program.
#include <optional>

#include "host/headless_host.h"
#include "kernel/base/machine.h"

namespace kemt::testing {

struct BiosMachine {
  explicit BiosMachine(VideoAdapterType video = VideoAdapterType::Vga)
      : pc(host, Clock(ClockMode::Virtual, 12 * 3600, CalendarDate{}), ".",
           PcHardware{SoundCardType::SoundBlasterPro, video}),
        machine(pc) {}

  HeadlessHost host{EventScript{}, std::nullopt};
  Pc pc;
  Machine machine;
};

}  // namespace kemt::testing
