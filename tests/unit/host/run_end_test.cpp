// Every way a run ends closes the files its programs held open: a front end
// that ends it (the window closed, a signal, the timeout) as much as a
// run-time error, and a stop that is due ends a session with its own exit
// status.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/exit_status.h"
#include "host/headless_host.h"
#include "host/session.h"
#include "kernel/startup.h"
#include "platform/pc.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace kemt {
namespace {

constexpr int WAVE_FILE = 22;

// The headless front end, which ends the run itself at a given turn with a
// given reason, and notes at every turn whether the wave file was open.
class EndingHost final : public HostLink {
 public:
  EndingHost(std::uint64_t endTurn, EndReason reason) : endTurn_(endTurn), reason_(reason) {}

  std::int64_t service(Pc& pc) override {
    endIfDue(pc);
    const std::int64_t due = inner_.service(pc);
    pc.serviceAtTurn(endTurn_);
    return due;
  }
  std::int64_t idle(Pc& pc, std::int64_t deadline, WakeOn wake) override {
    endIfDue(pc);
    const std::int64_t due = inner_.idle(pc, deadline, wake);
    pc.serviceAtTurn(endTurn_);
    return due;
  }
  void report(std::string_view) override {}
  bool canWaitForUser() const override { return false; }
  bool endsRunWithoutInput(const Pc&) const override { return false; }

  bool waveOpenAtLastTurn = false;

 private:
  void endIfDue(Pc& pc) {
    waveOpenAtLastTurn = pc.files.isOpen(WAVE_FILE);
    if (pc.turns() >= endTurn_) throw Halt{reason_};
  }

  std::uint64_t endTurn_;
  EndReason reason_;
  HeadlessHost inner_{EventScript{}, std::nullopt};
};

TEST(RunEnd, EveryEndClosesTheFilesThatWereOpen) {
  support::ScratchFolder folder("run-end");
  folder.write("fontstd.fnt", support::stubFont());
  // A wave of some seconds keeps its file open while it plays.
  folder.write("w.wav", std::string(400'000, 'K'));
  const std::string playing = testing::programOf({"WAVEPLAY", "W.WAV", "LOOP", "GOTO", "loop"});
  const std::string failing = testing::programOf({"WAVEPLAY", "W.WAV", "FILEINP", "MISSING.TXT", "1", "VAR1"});
  const struct {
    const std::string& program;
    std::uint64_t endTurn;
    EndReason reason;
  } cases[] = {
      {playing, 20'000, EndReason::Window},
      {playing, 20'000, EndReason::Interrupted},
      {playing, 20'000, EndReason::Terminated},
      {playing, 20'000, EndReason::Timeout},
      {failing, UINT64_MAX, EndReason::Fatal},  // the fatal error screen, then the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(endReasonName(c.reason)));
    folder.write("os.os", c.program);
    EndingHost host(c.endTurn, c.reason);
    Pc pc(host, Clock(ClockMode::Virtual, 12 * 3600, CalendarDate{}), folder.path());
    Machine machine(pc);
    EXPECT_EQ(runMachine(machine, "OS.OS"), c.reason);
    EXPECT_TRUE(host.waveOpenAtLastTurn);
    EXPECT_TRUE(pc.files.openFiles().empty());
  }
}

TEST(RunEnd, ATimeoutThatHasPassedEndsTheSessionWithItsOwnStatus) {
  support::ScratchFolder folder("run-timeout");
  folder.write("fontstd.fnt", support::stubFont());
  folder.write("os.os", testing::programOf({"LOOP", "GOTO", "loop"}));
  SessionOptions options;
  options.commandTail = "OS.OS";
  options.currentDirectory = folder.path();
  options.timeoutSeconds = 0;
  Session session(std::move(options));
  const SessionResult result = session.run();
  EXPECT_EQ(result.reason, EndReason::Timeout);
  EXPECT_EQ(result.exitStatus, exit_status::TIMEOUT);
}

}  // namespace
}  // namespace kemt
