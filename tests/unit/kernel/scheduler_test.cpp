// Start-up, loading, scheduling, KEXEXEC and the error screens, run headless.
#include "tests/support/program_run.h"

#include "kernel/base/error_texts.h"

namespace kemt::testing {
namespace {

using KernelTest = ProgramRun;

TEST_F(KernelTest, MissingOrShortFontEndsStartUpAsProgramZero) {
  for (const std::string& font : {std::string(), std::string("one,two\r\n")}) {
    std::filesystem::remove(directory_ / "fontstd.fnt");
    if (!font.empty()) writeFile("FONTSTD.FNT", font);
    const SessionResult result = run(programOf({"END"}));
    EXPECT_EQ(result.reason, EndReason::Fatal);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(errorText(), error_text::NO_FONT);
    // No program has been loaded when the font is read, so the report names slot 0 instead of the
    // first program's 1.
    EXPECT_EQ(machine().curSlot, 0);
    EXPECT_EQ(screenRow(1).substr(0, 38), "    Kemtograph:  F A T A L  E R R O R ");
    EXPECT_EQ(screenRow(3).substr(0, 30), " at program: no. 0   filename:");
    EXPECT_EQ(screenRow(4).substr(0, 14), " in line:  0  ");
  }
}

TEST_F(KernelTest, EmptyCommandLineShowsTheUsage) {
  const SessionResult result = run("", "   ");
  EXPECT_EQ(result.reason, EndReason::Usage);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(screenRow(14).starts_with(" You must specify the program to load as a parameter! "));
  EXPECT_EQ(screenRow(15).substr(0, 21), " example:  MAIN OS.OS");
}

TEST_F(KernelTest, CommandLineLosesLeadingBlanksAndIsUpperCased) {
  const SessionResult result = run(programOf({"END"}), "  os.os");
  EXPECT_EQ(result.reason, EndReason::End);
  EXPECT_EQ(slot(1).fileName, "OS.OS");
  EXPECT_EQ(screenRow(13).substr(0, 22), "  Loading as OS: OS.OS");
}

TEST_F(KernelTest, StartDelayLastsThreeSecondsUnlessAKeyComes) {
  run(programOf({"END"}), "OS.OS", "");
  // With an empty event script nothing cuts the delay short. The tolerance of 0.06 s leaves room
  // for one timer tick of about 0.055 s.
  EXPECT_NEAR(double(machine().pc.clock.nowMicros()) / 1e6, 3.0, 0.06);
  run(programOf({"END"}), "OS.OS", "1.5 key x\n");
  EXPECT_NEAR(double(machine().pc.clock.nowMicros()) / 1e6, 1.5, 0.01);
}

TEST_F(KernelTest, MissingOrEmptyFirstProgramIsAHardwareStageError) {
  for (const bool empty : {false, true}) {
    std::filesystem::remove(directory_ / "os.os");
    if (empty) writeFile("os.os", "");
    const SessionResult result = run("");
    EXPECT_EQ(result.reason, EndReason::Fatal);
    EXPECT_EQ(errorText(), error_text::HARDWARE);
    EXPECT_EQ(machine().curSlot, 1);
  }
}

TEST_F(KernelTest, ProgramRunningOffItsEndIsFatal) {
  const SessionResult result = run(programOf({"VARIS", "VAR1", "2"}));
  EXPECT_EQ(result.reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), error_text::END_OF_PROGRAM);
  // The text screen was already shown, so the report follows the loading line.
  EXPECT_EQ(screenRow(14).substr(0, 38), "    Kemtograph:  F A T A L  E R R O R ");
  // The layout is that of the start-up error moved down by 13 rows: heading from 1 to 14, program
  // from 3 to 16, line from 4 to 17.
  EXPECT_EQ(screenRow(16).substr(0, 36), " at program: no. 1   filename: OS.OS");
  EXPECT_EQ(screenRow(17).substr(0, 14), " in line:  1  ");
  EXPECT_EQ(screenRow(20).substr(0, 42), "ERROR: 00:14 END OF FILE: CLOSE NOT FOUND ");
  EXPECT_EQ(screenRow(23).substr(0, 15), " Hit any key...");
  EXPECT_EQ(machine().pc.video.attributeAt(20, 1) & 0x0F, 15);
}

TEST_F(KernelTest, AnyLineEndLoadsTheSameText) {
  const std::pair<const char*, std::string> files[] = {
      {"CR LF", "VARIS\r\nVAR1\r\n7\r\nEND\r\n"},
      {"CR", "VARIS\rVAR1\r7\rEND\r"},
      {"LF", "VARIS\nVAR1\n7\nEND\n"},
      {"no final line end", "VARIS\r\nVAR1\r\n7\r\nEND"},
      {"byte 26 ends the file", "VARIS\r\nVAR1\r\n7\r\nEND\r\n\x1AGARBAGE"},
  };
  for (const auto& [name, text] : files) {
    const SessionResult result = run(text);
    EXPECT_EQ(result.reason, EndReason::End) << name;
    EXPECT_EQ(slot(1).numbers[0], 7) << name;
    // Each line end is stored as one byte and a missing last one is added: 6 bytes for VARIS, 5
    // for VAR1, 2 for the 7 and 4 for END make 17, with nothing kept from byte 26 on.
    EXPECT_EQ(slot(1).programText.byteLength(), 17u) << name;
  }
}

TEST_F(KernelTest, ByteTwoHundredFiftyFiveSplitsALine) {
  // The literal is split after the byte because the hex escape would otherwise take the 5 as
  // another digit.
  run("VARIS\r\nVAR1\xFF" "5\r\nEND\r\n");
  EXPECT_EQ(slot(1).numbers[0], 5);
}

TEST_F(KernelTest, RoundRobinVisitsRunningSlotsInOrder) {
  // Slot 1 starts three programs; the one in slot 2 closes at once, and the
  // repair that follows sends the others to their loops. Every program then
  // appends its own digit to cell 100 in one block per turn.
  const auto appender = [](std::string_view digit) {
    // The block makes reading the cell, multiplying by 10, adding the digit and writing it back
    // one turn, so no other program can come between. With 341 in the cell, slot 3 leaves 3413;
    // the first value above 1000000 ends the run.
    return programOf({"REPAIR", "LOOP", "+", "FROMRAM", "100", "VAR1", "CALC", "VAR1", "*", "10", "CALC",
                      "VAR1", "+", digit, "TORAM", "100", "VAR1", "IF>THEN", "VAR1", "1000000",
                      "END", "ENDIF", "-", "GOTO", "loop"});
  };
  writeFile("two.os", programOf({"CLOSE"}));
  writeFile("three.os", appender("3"));
  writeFile("four.os", appender("4"));
  std::string first = programOf({"+", "KEXEXEC", "two.os", "KEXEXEC", "three.os", "KEXEXEC",
                                 "four.os", "-"});
  first += appender("1");
  // Slots 3, 4 and 1 append in turn, giving 3, 34, 341 and so on until slot 3 writes the seventh
  // digit. A float holds whole numbers up to 16777216 exactly, so no digit is lost.
  const SessionResult result = run(first);
  EXPECT_EQ(result.reason, EndReason::End);
  EXPECT_EQ(machine().dataCells.ramCells[100], 3413413.0f);  // slot 1 spent its first turn starting the others
  EXPECT_EQ(slot(2).running, false);
}

TEST_F(KernelTest, KexExecRefusesFilesOverSevenThousandBytes) {
  // CLOSE with its CR LF is 7 bytes, so 6993 more reach the limit of 7000 exactly, and BIG.OS
  // passes it by one.
  const std::string exactly = programOf({"CLOSE"}) + std::string(6993, 'x');
  ASSERT_EQ(exactly.size(), 7000u);
  writeFile("fits.os", exactly);
  writeFile("big.os", exactly + "x");
  // The first key ends the start delay; the second, at 10 s, answers the small error, which
  // otherwise holds the run.
  const SessionResult result =
      run(programOf({"KEXEXEC", "fits.os", "REPAIR", "KEXEXEC", "big.os", "VARIS", "VAR1", "1", "END"}),
          "OS.OS", "0 key SPACE\n10 key SPACE\n");
  EXPECT_EQ(result.reason, EndReason::End);
  EXPECT_EQ(slot(1).numbers[0], 1);          // the program went on after the key
  EXPECT_EQ(slot(2).fileName, "");           // FITS.OS ran and closed itself
  EXPECT_EQ(slot(3).running, false);         // BIG.OS took no slot
  EXPECT_EQ(screenRow(1).substr(0, 68),
            " Small error 00:00: Can't execute program! Reason: file > 7000K!    ");
  EXPECT_EQ(screenRow(2).substr(0, 68),
            " Hit any key to continue normal interpreter operation!              ");
  EXPECT_EQ(machine().pc.speaker.beeps(), 1u);
}

TEST_F(KernelTest, SmallErrorWithoutAKeyLeftEndsIdle) {
  writeFile("big.os", std::string(7001, 'x'));
  // The refusal waits for a key that no event will bring, so the run ends there and never gets to
  // END.
  EXPECT_EQ(run(programOf({"KEXEXEC", "big.os", "END"})).reason, EndReason::Idle);
}

TEST_F(KernelTest, KexExecNamesAndFailures) {
  // The child passes its 9 on through cell 50, as closing a slot clears its variables.
  writeFile("child.os", programOf({"VARIS", "VAR2", "9", "TORAM", "50", "VAR2", "CLOSE"}));
  // An empty name line loads nothing; "var5" in lower case names the variable.
  SessionResult result = run(programOf({"KEXEXEC", "", "VARIS", "VAR5", "child.os", "KEXEXEC",
                                        "var5", "DELAY", "1", "END"}));
  EXPECT_EQ(result.reason, EndReason::End);
  EXPECT_EQ(machine().dataCells.ramCells[50], 9);
  EXPECT_EQ(slot(2).fileName, "child.os");  // a variable's name is used as stored

  result = run(programOf({"KEXEXEC", "nope.os", "END"}));
  EXPECT_EQ(result.reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::KEXEXEC) + "NOPE.OS");
}

TEST_F(KernelTest, TwentiethProgramIsLoadedButNeverRuns) {
  writeFile("idle.os", programOf({"LOOP", "GOTO", "loop"}));
  writeFile("last.os", programOf({"TORAM", "60", "1", "CLOSE"}));
  std::string first = "+\r\n";
  // Eighteen copies fill slots 2 to 19 beside the first program in slot 1, which leaves slot 20
  // for LAST.OS. The open block does all the loading in one turn.
  for (int i = 0; i < 18; ++i) first += "KEXEXEC\r\nidle.os\r\n";
  first += programOf({"KEXEXEC", "last.os", "-", "DELAY", "1", "END"});
  const SessionResult result = run(first);
  EXPECT_EQ(result.reason, EndReason::End);
  EXPECT_EQ(slot(20).fileName, "LAST.OS");
  EXPECT_TRUE(slot(20).running);
  // The delay gives the others a second of turns; a single one for slot 20 would have put 1 in the
  // cell.
  EXPECT_EQ(machine().dataCells.ramCells[60], 0);
}

TEST_F(KernelTest, CloseFreesTheSlotAndEndsABlock) {
  const SessionResult result =
      run(programOf({"VARIS", "VAR1", "3", "+", "CLOSE", "TORAM", "61", "1", "-"}));
  EXPECT_EQ(result.reason, EndReason::NoProgram);
  // The write after CLOSE lies in the same block and must not run, though a block otherwise goes
  // on to its closing line.
  EXPECT_EQ(machine().dataCells.ramCells[61], 0);
  EXPECT_FALSE(slot(1).running);
  EXPECT_EQ(slot(1).numbers[0], 0);
  EXPECT_EQ(slot(1).readPos(), 1);
  EXPECT_EQ(slot(1).lineCounter, 1);  // kept across the close
  EXPECT_TRUE(machine().repairFlag);
}

TEST_F(KernelTest, CountersAndStatisticsTick) {
  // A loop of two commands for a little over a second of machine time.
  const SessionResult result =
      run(programOf({"LOOP", "GOTO", "loop"}), "OS.OS", "0 key SPACE\n", 1.2);
  EXPECT_EQ(result.reason, EndReason::Until);
  // 10 microseconds per command; a tick comes once the clock has moved on by
  // more than half a second, that is after ten timer ticks of 54.9 ms: 54925
  // commands, counted twice each.
  EXPECT_NEAR(double(machine().shownCommandRate), 109850, 10);
  EXPECT_GT(machine().commandsFetched, 100000);
}

TEST_F(KernelTest, DelayAndStatisticsGoOnAcrossMidnight) {
  SessionOptions options;
  writeFile("os.os", programOf({"DELAY", "2", "SECONDS", "END"}));
  options.commandTail = "OS.OS";
  options.currentDirectory = directory_;
  // One second before midnight: the delay of 2 s has to end about one second into the next day,
  // although the second of the day falls back to 0 in between.
  options.startSecondOfDay = 86399;
  options.startDate = {2000, 2, 28};
  std::optional<EventScriptError> error;
  options.events = parseEventScript("0 key SPACE\n", error);
  Session session(std::move(options));
  EXPECT_EQ(session.run().reason, EndReason::End);
  EXPECT_NEAR(double(session.machine().pc.clock.nowMicros()) / 1e6, 2.0, 0.1);
  EXPECT_LT(session.machine().slots[1].numbers[0], 1.2f);  // just after midnight
  // 2000 is a leap year, so the day after February 28 is the 29th.
  EXPECT_EQ(session.machine().pc.clock.dateText(), "02-29-2000");
}

}  // namespace
}  // namespace kemt::testing
