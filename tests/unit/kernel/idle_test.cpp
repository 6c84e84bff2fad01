// The idle rule on the window's paced clock: a machine whose programs only
// poll sleeps until the next clock tick, one that computes or draws never does.
#include "kernel/idle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kernel/startup.h"
#include "platform/halt.h"
#include "platform/pc.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace kemt {
namespace {

constexpr std::uint64_t TURN_LIMIT = 3'000'000;
constexpr int IDLES_TO_SEE = 3;

// A front end like the window's without a window: it passes the start
// delay with a key, notes each idle wait and jumps the clock to its
// deadline, and ends the run after a few idles or many turns.
class IdleRecorder final : public HostLink {
 public:
  struct Idle {
    std::int64_t nowMicros;
    std::int64_t deadlineMicros;
  };
  std::vector<Idle> idles;

  std::int64_t service(Pc& pc) override {
    if (!keyGiven_) {
      pc.input.pressKey({' ', 0x39});
      keyGiven_ = true;
    }
    if (pc.turns() > TURN_LIMIT) throw Halt{EndReason::Until};
    pc.serviceAtTurn(pc.turns() + 1024);
    return Clock::NEVER;
  }
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn) override {
    // The start delay waits for the key like any wait; only the idle rule's sleeps count.
    if (keyGiven_ && pc.turns() > 1) idles.push_back({pc.clock.nowMicros(), deadlineMicros});
    if (int(idles.size()) >= IDLES_TO_SEE) throw Halt{EndReason::Until};
    if (deadlineMicros != Clock::NEVER) pc.clock.jumpTo(deadlineMicros);
    return service(pc);
  }
  void report(std::string_view) override {}
  bool canWaitForUser() const override { return true; }
  bool endsRunWithoutInput(const Pc&) const override { return false; }

 private:
  bool keyGiven_ = false;
};

struct IdleCase {
  const char* name;
  const char* program;
  bool sleeps;
};

// Runs the program on a paced clock, as a window does, and returns the idle waits it made.
std::vector<IdleRecorder::Idle> idlesOf(const std::string& program, const std::string& second = {}) {
  support::ScratchFolder folder("idle");
  folder.write("fontstd.fnt", support::stubFont());
  folder.write("os.os", program);
  if (!second.empty()) folder.write("second.os", second);
  IdleRecorder frontEnd;
  Pc pc(frontEnd, Clock(ClockMode::Paced, 0, {}), folder.path());
  Machine machine(pc);
  runMachine(machine, "OS.OS");
  return frontEnd.idles;
}

void PrintTo(const IdleCase& idleCase, std::ostream* out) { *out << idleCase.name; }

class IdleRule : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleRule, SleepsOnlyWhenNothingChanges) {
  const std::vector<IdleRecorder::Idle> idles = idlesOf(GetParam().program);
  if (!GetParam().sleeps) {
    EXPECT_TRUE(idles.empty());
    return;
  }
  ASSERT_EQ(idles.size(), std::size_t(IDLES_TO_SEE));
  for (const IdleRecorder::Idle& idle : idles) {
    // Until the next tick of the clock that programs read, 1/18.2 s at most.
    EXPECT_GT(idle.deadlineMicros, idle.nowMicros);
    EXPECT_LE(idle.deadlineMicros - idle.nowMicros, 54'926);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, IdleRule,
    ::testing::Values(
        IdleCase{"PollsTheMouse",
                 "LOOP\r\nFROMRAM\r\n13\r\nVAR4\r\nIF>THEN\r\nVAR4\r\n0\r\nGOTO\r\nend\r\nENDIF\r\n"
                 "GOTO\r\nloop\r\nEND\r\nEND\r\n",
                 true},
        // Values that change within a round but come back the same: the time of day read each round.
        IdleCase{"ComputesTheSameEachRound",
                 "LOOP\r\nSECONDS\r\nVARIS\r\nVAR2\r\n0\r\nCALC\r\nVAR2\r\n+\r\nVAR1\r\nCALC\r\nVAR2\r\n/\r\n60\r\n"
                 "MAKEINT\r\nVAR2\r\nVAR2\r\nGOTO\r\nloop\r\n",
                 true},
        IdleCase{"Counts",
                 "LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n100000\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\n"
                 "GOTO\r\nloop\r\n",
                 false},
        IdleCase{"Draws",
                 "INITSCREEN\r\n12\r\nLOOP\r\nPSET\r\n10\r\n10\r\n4\r\nGOTO\r\nloop\r\n", false},
        IdleCase{"WritesACellInTurn",
                 "LOOP\r\nTORAM\r\n100\r\n1\r\nTORAM\r\n100\r\n2\r\nGOTO\r\nloop\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One program that polls beside one that counts: the machine is busy.
TEST(IdleRuleTwoPrograms, AProgramThatComputesKeepsTheMachineAwake) {
  const std::string poller = "KEXEXEC\r\nsecond.os\r\nLOOP\r\nFROMRAM\r\n13\r\nVAR4\r\nGOTO\r\nloop\r\n";
  const std::string counter =
      "LOOP\r\nCALC\r\nVAR1\r\n+\r\n1\r\nIF>THEN\r\nVAR1\r\n100000\r\nVARIS\r\nVAR1\r\n0\r\nENDIF\r\nGOTO\r\nloop\r\n";
  EXPECT_TRUE(idlesOf(poller, counter).empty());
  EXPECT_EQ(idlesOf(poller, "LOOP\r\nGOTO\r\nloop\r\n").size(), std::size_t(IDLES_TO_SEE));
}

}  // namespace
}  // namespace kemt
