// The task manager opened by ESC: its list and shares, its keys, the close
// by number with its prompt, and the wait for it when no program is left.
#include "tests/support/program_run.h"

#include <cmath>

#include "host/headless_host.h"
#include "kernel/base/error_texts.h"
#include "kernel/startup.h"
#include "kernel/task_manager.h"

namespace kemt::testing {
namespace {

class TaskManagerTest : public ProgramRun {
 protected:
  // The first program: mode 12 (30 text rows), the lines given, then a loop
  // whose repair section counts the repairs in cell 300 and draws nothing,
  // so that the task manager's screen stays.
  static std::string desktop(std::vector<std::string_view> lines = {}) {
    std::string text = programOf({"INITSCREEN", "12"});
    for (const std::string_view line : lines) text += std::string(line) + "\r\n";
    return text + programOf({"LOOP", "GOTO", "loop", "REPAIR", "FROMRAM", "300", "VAR4", "CALC", "VAR4",
                             "+", "1", "TORAM", "300", "VAR4", "GOTO", "loop"});
  }
  SessionResult runFor3Seconds(const std::string& program, const std::string& events) {
    return run(program, "OS.OS", events, 3);
  }
  // Scripted keys: SPACE for the start delay, ESC at 1 s, then the rest, 0.1 s apart.
  static std::string keys(std::initializer_list<std::string_view> names) {
    std::string events = "0 key SPACE\n1 key ESC\n";
    double time = 1.5;
    for (const std::string_view name : names) {
      events += std::to_string(time) + " key " + std::string(name) + "\n";
      time += 0.1;
    }
    return events;
  }
  std::string trimmedRow(int row) {
    std::string text = screenRow(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

TEST_F(TaskManagerTest, ListsTheLoadedProgramsWithTheirShares) {
  writeFile("two.os", programOf({"CLOSE"}));
  writeFile("three.os", programOf({"LOOP", "GOTO", "loop", "REPAIR", "GOTO", "loop"}));
  const std::string program = desktop({"+", "KEXEXEC", "two.os", "KEXEXEC", "three.os", "-"});
  ASSERT_EQ(runFor3Seconds(program, keys({"z"})).reason, EndReason::Until) << errorText();
  EXPECT_EQ(trimmedRow(1), " KEMT-interpreter: running programs");
  EXPECT_EQ(trimmedRow(2), "");
  EXPECT_EQ(trimmedRow(3), "   ID" + std::string(45, ' ') + "RAM/BYTES" + std::string(11, ' ') + "CPU");
  EXPECT_EQ(trimmedRow(4), std::string(79, '-'));
  // Each program's row: its number and name, its length at column 50 and
  // the shares at columns 56 and 70. Both loop, so the commands split evenly.
  const std::string first = screenRow(5), third = screenRow(6);
  EXPECT_EQ(first.substr(0, 12), "   1  OS.OS ");
  EXPECT_EQ(third.substr(0, 15), "   3  THREE.OS ");
  const auto length = [this](int number) {
    return " " + std::to_string(slot(number).programText.byteLength()) + " ";
  };
  EXPECT_EQ(first.substr(49, length(1).size()), length(1));
  EXPECT_EQ(third.substr(49, length(3).size()), length(3));
  const auto bytes = double(slot(1).programText.byteLength() + slot(3).programText.byteLength());
  const int firstShare = int(std::nearbyint(double(slot(1).programText.byteLength()) / bytes * 100));
  const std::string share = " " + std::to_string(firstShare) + " %";
  EXPECT_EQ(first.substr(55, share.size()), share);
  EXPECT_EQ(first.substr(69, 5), " 50 %");
  EXPECT_EQ(third.substr(69, 5), " 50 %");
  EXPECT_EQ(trimmedRow(7), "");
  EXPECT_EQ(trimmedRow(26), std::string(79, '-'));
  EXPECT_EQ(trimmedRow(27), " [X] exit KEMT, [C] close Program");
  EXPECT_EQ(trimmedRow(28), " show sys info:  [y]/[n]");
  EXPECT_EQ(machine().dataCells.ramCells[300], 2);  // after the close of TWO.OS and after the list
}

TEST_F(TaskManagerTest, SharesBeforeTheFirstStatisticsTickAndOfTheTwentiethSlot) {
  writeFile("idle.os", programOf({"LOOP", "GOTO", "loop", "REPAIR", "GOTO", "loop"}));
  std::vector<std::string_view> lines = {"+"};
  for (int i = 0; i < 19; ++i) lines.insert(lines.end(), {"KEXEXEC", "idle.os"});
  lines.push_back("-");
  // ESC before the first statistics tick, half a second after start.
  std::string events = "0 key SPACE\n0.2 key ESC\n0.3 key z\n";
  ASSERT_EQ(runFor3Seconds(desktop(lines), events).reason, EndReason::Until) << errorText();
  EXPECT_EQ(screenRow(5).substr(55, 4), " 0 %");  // no program bytes measured yet
  EXPECT_EQ(screenRow(24).substr(0, 13), "   20  IDLE.O");
  EXPECT_EQ(screenRow(24).substr(69, 4), " 0 %");  // slot 20 never runs
}

TEST_F(TaskManagerTest, KeysSwitchTheStatisticsOrEndTheRun) {
  struct Case {
    const char* key;
    bool sysInfoBefore;
    EndReason end;
    bool sysInfoAfter;
  };
  const Case cases[] = {
      {"y", false, EndReason::Until, true},  {"Y", false, EndReason::Until, true},
      {"n", true, EndReason::Until, false},  {"N", true, EndReason::Until, false},
      {"q", true, EndReason::Until, true},   {"ENTER", false, EndReason::Until, false},
      {"x", false, EndReason::Exit, false}, {"X", false, EndReason::Exit, false},
  };
  for (const Case& c : cases) {
    beforeRun = [&c](Machine& machine) { machine.showSysInfo = c.sysInfoBefore; };
    EXPECT_EQ(runFor3Seconds(desktop(), keys({c.key})).reason, c.end) << c.key;
    EXPECT_EQ(machine().showSysInfo, c.sysInfoAfter) << c.key;
    EXPECT_EQ(machine().dataCells.ramCells[300], c.end == EndReason::Until ? 1 : 0) << c.key;
  }
}

TEST_F(TaskManagerTest, EscapeSkipsTheFetchedLine) {
  // The delay holds the key back; the next fetch, TORAM, takes it and is
  // not executed, so its operand lines run as unknown lines.
  const std::string program = programOf({"INITSCREEN", "12", "DELAY", "2", "TORAM", "300", "1",
                                         "TORAM", "301", "1", "END", "REPAIR", "TORAM", "302", "1",
                                         "END"});
  ASSERT_EQ(run(program, "OS.OS", keys({"z"})).reason, EndReason::End);
  EXPECT_EQ(machine().dataCells.ramCells[300], 0);
  EXPECT_EQ(machine().dataCells.ramCells[302], 1);  // and then the repair came
}

TEST_F(TaskManagerTest, CloseTakesANumberAndKillsThatSlot) {
  writeFile("fixed.os", programOf({"WIN", "10", "10", "50", "50", "MOVE=0", "VARIS", "VAR1", "4", "LOOP",
                                   "GOTO", "loop", "REPAIR", "GOTO", "loop"}));
  const std::string program = desktop({"KEXEXEC", "fixed.os"});
  ASSERT_EQ(runFor3Seconds(program, keys({"c", "2", "ENTER"})).reason, EndReason::Until) << errorText();
  const Slot& killed = slot(2);
  EXPECT_FALSE(killed.running);
  EXPECT_EQ(killed.fileName, "");
  EXPECT_TRUE(killed.programText.empty());
  EXPECT_EQ((std::array{killed.winX1, killed.winY1, killed.winX2, killed.winY2}),
            (std::array<std::int16_t, 4>{-20, -20, -20, -20}));
  EXPECT_TRUE(killed.windowFixed);  // kept, as are the counters
  EXPECT_EQ(killed.lineCounter, 5);
  EXPECT_EQ(killed.numbers[0], 0);
  EXPECT_EQ(trimmedRow(29), " Enter ID: 2");
  EXPECT_EQ(machine().dataCells.ramCells[300], 1);

  // An answer that is no whole number is asked again; backspace corrects it.
  ASSERT_EQ(runFor3Seconds(program, keys({"c", "a", "b", "ENTER", "2", ".", "5", "ENTER", "9",
                                           "BACKSPACE", "SPACE", "2", "ENTER"}))
                .reason,
            EndReason::Until);
  EXPECT_FALSE(slot(2).running);
  EXPECT_EQ(trimmedRow(27), " Enter ID: ab");  // the screen scrolled up by two rows
  EXPECT_EQ(trimmedRow(28), " Enter ID: 2.5");
  EXPECT_EQ(trimmedRow(29), " Enter ID:  2");
}

TEST_F(TaskManagerTest, CloseOfANumberThatNamesNoSlotIsFatal) {
  for (const std::string_view answer : {"0", "21", "-3", "99999999999"}) {
    const std::string events = "0 key SPACE\n1 key ESC\n1.5 key c\n1.6 text " + std::string(answer) +
                               "\n1.7 key ENTER\n";
    EXPECT_EQ(runFor3Seconds(desktop(), events).reason, EndReason::Fatal) << answer;
    EXPECT_EQ(errorText(), error_text::NO_SUCH_ID) << answer;
    EXPECT_TRUE(slot(1).running) << answer;  // rejected before any slot was touched
  }
}

TEST_F(TaskManagerTest, ClosingTheOnlyProgramClearsTheScreen) {
  ASSERT_EQ(run(desktop(), "OS.OS", keys({"c", "1", "ENTER"})).reason, EndReason::NoProgram);
  for (int row = 1; row <= 30; ++row) EXPECT_EQ(trimmedRow(row), "") << row;
  EXPECT_TRUE(machine().repairFlag);
}

TEST_F(TaskManagerTest, NeedsTwentyNineTextRows) {
  // The 80 × 25 text screen has no row 26: placing the cursor there fails
  // while the step's first text is in force.
  const std::string program = programOf({"LOOP", "GOTO", "loop", "REPAIR", "END"});
  ASSERT_EQ(run(program, "OS.OS", keys({"z"})).reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), error_text::END_OF_PROGRAM);
  EXPECT_EQ(machine().curSlot, 20);
}

TEST_F(TaskManagerTest, WaitingForAKeyThatNeverComesEndsTheRun) {
  EXPECT_EQ(run(desktop(), "OS.OS", "0 key SPACE\n1 key ESC\n").reason, EndReason::Idle);
  EXPECT_EQ(run(desktop(), "OS.OS", keys({"c", "1"})).reason, EndReason::Idle);
}

// A front end with someone at it: the headless host's clock and script,
// but it can wait for its user when no program is left.
class AttendedHost final : public HostLink {
 public:
  AttendedHost(EventScript script) : inner_(std::move(script), std::nullopt, audio_) {}
  std::int64_t service(Pc& pc) override { return inner_.service(pc); }
  std::int64_t idle(Pc& pc, std::int64_t deadline, WakeOn wake) override { return inner_.idle(pc, deadline, wake); }
  void report(std::string_view line) override { inner_.report(line); }
  bool canWaitForUser() const override { return true; }
  bool endsRunWithoutInput(const Pc&) const override { return false; }

 private:
  AudioFeed audio_;  // never started: no sound is taken
  HeadlessHost inner_;
};

TEST_F(TaskManagerTest, WithNoProgramLeftAUserCanStillOpenIt) {
  writeFile("os.os", programOf({"INITSCREEN", "12", "CLOSE"}));
  std::optional<EventScriptError> error;
  AttendedHost host(parseEventScript("0 key SPACE\n1 key a\n2 key ESC\n3 key x\n", error));
  Pc pc(host, Clock(ClockMode::Virtual, 12 * 3600, CalendarDate{}), directory_);
  Machine machine(pc);
  EXPECT_EQ(runMachine(machine, "OS.OS"), EndReason::Exit);
  EXPECT_NEAR(double(pc.clock.nowMicros()) / 1e6, 3.0, 0.01);
  EXPECT_EQ(pc.video.rowText(5).substr(0, 35), "NO PROGRAMS RUNNING, OS NOT LOADED!");
  EXPECT_EQ(pc.speaker.tones(), 1u);
  EXPECT_EQ(pc.speaker.lastTone().frequencyHz, 100);
  EXPECT_EQ(pc.speaker.lastTone().lengthTicks, 10);
  // Headless, the same program ends as soon as no program is left.
  ASSERT_EQ(run(programOf({"INITSCREEN", "12", "CLOSE"})).reason, EndReason::NoProgram);
}

}  // namespace
}  // namespace kemt::testing
