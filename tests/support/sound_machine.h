#pragma once
// A test fixture for the sound subsystem: one headless machine with the
// sound card of the test's choice, in a scratch folder with a minimal font,
// that runs a program or lets the test call the subsystem directly.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/event_script.h"
#include "host/headless_host.h"
#include "kernel/base/machine.h"
#include "kernel/startup.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace kemt::testing {

class SoundMachine : public ::testing::Test {
 protected:
  SoundMachine() : scratch_("sound") { scratch_.write("fontstd.fnt", support::stubFont()); }

  // A fresh machine with the card given; the events steer its keys, the run
  // stops at `untilSeconds` of machine time.
  Machine& build(SoundCardType card = SoundCardType::SoundBlasterPro, const std::string& events = "0 key SPACE\n",
                 double untilSeconds = 30) {
    machine_.reset();
    pc_.reset();
    std::optional<EventScriptError> error;
    host_ = std::make_unique<HeadlessHost>(parseEventScript(events, error), std::int64_t(untilSeconds * 1e6));
    EXPECT_FALSE(error) << "bad events in the test";
    PcHardware hardware;
    hardware.soundCard = card;
    pc_ = std::make_unique<Pc>(*host_, Clock(ClockMode::Virtual, 12 * 3600, CalendarDate{}), scratch_.path(),
                               hardware);
    machine_ = std::make_unique<Machine>(*pc_);
    return *machine_;
  }

  // Runs the program lines as the first program of the machine built last.
  EndReason run(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const std::string_view line : lines) text += std::string(line) + "\r\n";
    scratch_.write("os.os", text);
    return runMachine(*machine_, "OS.OS");
  }

  Machine& machine() { return *machine_; }
  Pc& pc() { return *pc_; }
  double seconds() const { return double(pc_->clock.nowMicros()) / 1e6; }

  support::ScratchFolder scratch_;

 private:
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace kemt::testing
