// The language commands run in real programs: comparisons, arithmetic,
// variables, the data cells, the key table, blocks and the capture.
#include "tests/support/program_run.h"

#include "kernel/base/error_texts.h"

namespace kemt::testing {
namespace {

class LangTest : public ProgramRun {
 protected:
  // Runs the lines, then END, and gives VAR1.
  float var1After(const std::vector<std::string_view>& lines) {
    std::string program;
    for (const std::string_view line : lines) program += std::string(line) + "\r\n";
    program += "END\r\n";
    return run(program).reason == EndReason::End ? slot(1).numbers[0] : -999;
  }
};

TEST_F(LangTest, IfEqualComparesRoundedNumbersAndTexts) {
  struct Case {
    const char* name;
    std::vector<std::string_view> condition;
    bool holds;
  };
  const Case cases[] = {
      {"2.5 against 2.5 rounds the right side", {"VARIS", "VAR1", "2.5", "IF=THEN", "VAR1", "2.5"}, false},
      {"2.5 against 2", {"VARIS", "VAR1", "2.5", "IF=THEN", "VAR1", "2"}, false},
      {"2 against 2.4", {"VARIS", "VAR1", "2", "IF=THEN", "VAR1", "2.4"}, true},
      {"number needs the variable on the left", {"VARIS", "VAR1", "5", "IF=THEN", "5", "VAR1"}, false},
      {"equal literals compare as texts", {"IF=THEN", "abc", "ABC"}, true},
      {"text variable as stored", {"VARIS", "VAR5", "hello", "IF=THEN", "VAR5", "hello"}, false},
      {"text variable against upper case", {"VARIS", "VAR5", "HELLO", "IF=THEN", "VAR5", "hello"}, true},
      {"two text variables", {"VARIS", "VAR5", "x", "VARIS", "VAR6", "x", "IF=THEN", "var6", "VAR5"}, true},
      {"drawing colour on the right", {"IF=THEN", "VAR1", "SETCOL"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> lines(c.condition);
    lines.insert(lines.end(), {"VARIS", "VAR2", "1", "ENDIF"});
    std::string program;
    for (const auto line : lines) program += std::string(line) + "\r\n";
    program += "END\r\n";
    ASSERT_EQ(run(program).reason, EndReason::End) << c.name;
    EXPECT_EQ(slot(1).numbers[1], c.holds ? 1 : 0) << c.name;
  }
}

TEST_F(LangTest, IfEqualRoundsTheRightSideEvenForTexts) {
  EXPECT_EQ(run(programOf({"IF=THEN", "VAR5", "40000", "ENDIF", "END"})).reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "IF=THEN");
}

TEST_F(LangTest, IfGreaterAndEndIfSkipWithoutNesting) {
  EXPECT_EQ(var1After({"IF>THEN", "2", "2", "VARIS", "VAR1", "1", "ENDIF"}), 0);
  EXPECT_EQ(var1After({"IF>THEN", "3", "2", "VARIS", "VAR1", "1", "ENDIF"}), 1);
  // A false condition skips to the first ENDIF, also one that closes an inner block.
  EXPECT_EQ(var1After({"IF>THEN", "1", "2", "IF>THEN", "5", "1", "VARIS", "VAR1", "7",
                              "ENDIF", "VARIS", "VAR1", "8", "ENDIF"}),
            8);
}

TEST_F(LangTest, ArithmeticAndCopies) {
  const std::pair<std::vector<std::string_view>, float> cases[] = {
      {{"VARIS", "VAR1", "1", "CALC", "VAR1", "+", "1"}, 2},
      {{"VARIS", "VAR1", "4", "CALC", "10", "-", "VAR1"}, 6},
      // No variable named: the result only goes to the register, which an
      // unknown operator stores later.
      {{"CALC", "7", "/", "2", "CALC", "VAR1", "x", "VAR2"}, 3.5f},
      {{"VARIS", "VAR2", "3.7", "VARISVAR", "VAR1", "VAR2"}, 4},
      {{"VARIS", "VAR2", "2.5", "VARISVAR", "VAR1", "VAR2"}, 2},
      {{"VARIS", "VAR1", "9", "VARISVAR", "VAR1", "VAR5"}, 9},
      {{"MAKEINT", "-3.5", "var1"}, -4},
      {{"VARIS", "VAR1", "16", "SQR", "VAR1"}, 4},
      {{"VARIS", "VAR1", "abc"}, 0},
      {{"VARIS", "VAR1", "&H10"}, 16},
  };
  for (const auto& [lines, expected] : cases) EXPECT_FLOAT_EQ(var1After(lines), expected) << lines[0];
}

TEST_F(LangTest, VarIsKeepsTextsAsWrittenAndIgnoresOtherNames) {
  ASSERT_EQ(run(programOf({"VARIS", "VAR5", "Mixed Case", "VARIS", "VAR9", "VARIS", "VAR2", "3",
                           "VARISVAR", "VAR7", "VAR5", "END"}))
                .reason,
            EndReason::End);
  EXPECT_EQ(slot(1).texts[0], "Mixed Case");
  EXPECT_EQ(slot(1).texts[2], "Mixed Case");
  // VAR9 names nothing, so its value line "VARIS" ran as the next command.
  EXPECT_EQ(slot(1).numbers[1], 3);
}

TEST_F(LangTest, ArithmeticErrorsAreFatal) {
  const std::vector<std::string_view> programs[] = {
      {"CALC", "1", "/", "0"},
      {"VARIS", "VAR1", "-1", "SQR", "VAR1"},
      {"VARIS", "VAR1", "3E38", "CALC", "VAR1", "*", "10"},
      {"MAKEINT", "32768", "VAR1"},
      {"VARIS", "VAR1", "1E39"},
  };
  for (const auto& lines : programs) {
    std::string program;
    for (const std::string_view line : lines) program += std::string(line) + "\r\n";
    EXPECT_EQ(run(program + "END\r\n").reason, EndReason::Fatal) << lines[0];
    EXPECT_EQ(errorText().substr(0, 5), "00:16");
  }
}

// Commands read their operands in one move when all are there and none can
// fail; a failing one must leave the program where reading one line after
// the other stops: past the failing line, which is not counted.
TEST_F(LangTest, AnOperandErrorStopsAtTheFailingLine) {
  struct Case {
    std::vector<std::string_view> lines;
    std::size_t nextLine;
    std::int64_t lineCounter;
  };
  const Case cases[] = {
      {{"IF>THEN", "1E39", "VAR1"}, 2, 0},
      {{"IF>THEN", "VAR1", "1E39"}, 3, 1},
      {{"IF>THEN", "VAR1"}, 2, 1},
      {{"CALC", "VAR1", "+"}, 3, 0},
      {{"CALC", "1E39", "+", "1"}, 4, 0},
  };
  for (const Case& c : cases) {
    std::string program;
    for (const std::string_view line : c.lines) program += std::string(line) + "\r\n";
    EXPECT_EQ(run(program).reason, EndReason::Fatal) << c.lines[1];
    EXPECT_EQ(slot(1).nextLine, c.nextLine) << c.lines[1];
    EXPECT_EQ(slot(1).lineCounter, c.lineCounter) << c.lines[1];
  }
}

TEST_F(LangTest, ClockCommands) {
  ASSERT_EQ(run(programOf({"GETDATE", "VARISVAR", "VAR6", "VAR5", "GETTIME", "SECONDS", "END"}))
                .reason,
            EndReason::End);
  EXPECT_EQ(slot(1).texts[1], "01-01-2000");
  EXPECT_EQ(slot(1).texts[0], "12:00:00");
  EXPECT_NEAR(slot(1).numbers[0], 43200, 0.06);
}

TEST_F(LangTest, DelayWaitsOnTheClock) {
  ASSERT_EQ(run(programOf({"DELAY", "0.5", "DELAY", "0", "END"}))
                .reason,
            EndReason::End);
  const double seconds = double(machine().pc.clock.nowMicros()) / 1e6;
  EXPECT_GT(seconds, 0.55);  // a little over half a second, then one tick more
  EXPECT_LT(seconds, 0.70);
}

TEST_F(LangTest, ExchangeStore) {
  ASSERT_EQ(run(programOf({"VARIS", "VAR5", "five", "VARIS", "VAR6", "six", "TOSTRRAM", "5", "",
                           "TOSTRRAM", "6", "var6", "TOSTRRAM", "7", "Literal", "FROMSTRRAM", "7",
                           "VAR7", "TORAM", "1000", "2.5", "FROMRAM", "1000", "VAR3", "FROMRAM",
                           "2", "VAR4", "FROMRAM", "14", "VAR5", "END"}))
                .reason,
            EndReason::End);
  const auto& cells = machine().dataCells;
  EXPECT_EQ(cells.strRamCells[5], "five");
  EXPECT_EQ(cells.strRamCells[6], "six");
  EXPECT_EQ(cells.strRamCells[7], "Literal");
  EXPECT_EQ(slot(1).texts[0], "Literal");  // VAR5 always receives the cell
  EXPECT_EQ(slot(1).texts[2], "Literal");
  EXPECT_EQ(slot(1).numbers[2], 2.5f);
  EXPECT_EQ(slot(1).numbers[3], 7);  // the face colour preset
  for (const char* index : {"1001", "-1", "40000"}) {
    EXPECT_EQ(run(programOf({"TORAM", index, "1", "END"})).reason, EndReason::Fatal) << index;
  }
}

class RecordingPort : public PortDevice {
 public:
  void writePort(std::uint16_t port, std::uint8_t value) override {
    writes.emplace_back(port, value);
  }
  std::uint8_t readPort(std::uint16_t) override { return 0; }
  std::vector<std::pair<int, int>> writes;
};

TEST_F(LangTest, OutWritesTheLowByteToThePort) {
  writeFile("os.os", programOf({"OUT", "&H3C8", "257", "OUT", "9999", "1", "OUT", "65535", "-1",
                                "END"}));
  SessionOptions options;
  options.commandTail = "OS.OS";
  options.currentDirectory = directory_;
  Session session(std::move(options));
  RecordingPort device;
  session.machine().pc.ports.attach(0x3C8, 1, device);
  session.machine().pc.ports.attach(65535, 1, device);
  EXPECT_EQ(session.run().reason, EndReason::End);
  EXPECT_EQ(device.writes, (std::vector<std::pair<int, int>>{{0x3C8, 1}, {65535, 255}}));
  EXPECT_EQ(run(programOf({"OUT", "65536", "1", "END"})).reason, EndReason::Fatal);
}

TEST_F(LangTest, GotoFindsTheFirstEqualLineFromTheTop) {
  // A forward GOTO written in upper case finds its own operand line.
  EXPECT_EQ(var1After({"GOTO", "AHEAD", "VARIS", "VAR1", "1", "AHEAD"}), 1);
  EXPECT_EQ(var1After({"GOTO", "ahead", "VARIS", "VAR1", "1", "AHEAD"}), 0);
  EXPECT_EQ(run(programOf({"GOTO", "nowhere", "END"})).reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "GOTO");
}

TEST_F(LangTest, KeyWaitJumpsForwardOnItsKey) {
  const std::string program = programOf(
      {"LOOP", "KEYWAIT", "a", "gota", "", "none", "ENDKEYWAIT", "GOTO", "loop", "GOTA", "VARIS",
       "VAR1", "1", "END", "NONE", "VARIS", "VAR1", "2", "END"});
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n5 key a\n").reason, EndReason::End);
  EXPECT_EQ(slot(1).numbers[0], 2);  // no key in the first 0.1 s: the empty line matches
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n0.01 key a\n").reason, EndReason::End);
  EXPECT_EQ(slot(1).numbers[0], 1);
  EXPECT_EQ(slot(1).lineCounter, 1);  // reset by the jump, then one operand
}

TEST_F(LangTest, KeyWaitMatchesExtendedKeysAndFallsThrough) {
  const std::string f1 = std::string("\0", 1) + ";";
  const std::string program = programOf({"KEYWAIT", f1, "f1", "ENDKEYWAIT", "VARIS", "VAR1", "3",
                                         "END", "F1", "VARIS", "VAR1", "4", "END"});
  ASSERT_EQ(run(program, "OS.OS", "0 key SPACE\n0.01 key F1\n").reason, EndReason::End);
  EXPECT_EQ(slot(1).numbers[0], 4);
  ASSERT_EQ(run(program).reason, EndReason::End);
  EXPECT_EQ(slot(1).numbers[0], 3);
}

TEST_F(LangTest, BlockRunsInOneStep) {
  // Slot 2 counts its steps; slot 1 runs ten commands in one block meanwhile.
  writeFile("count.os", programOf({"LOOP", "CALC", "VAR1", "+", "1", "TORAM", "70", "VAR1", "GOTO", "loop"}));
  std::string program = programOf({"KEXEXEC", "count.os", "+"});
  for (int i = 0; i < 10; ++i) program += programOf({"FROMRAM", "70", "VAR2"});
  program += programOf({"-", "END"});
  ASSERT_EQ(run(program).reason, EndReason::End);
  EXPECT_EQ(slot(1).numbers[1], 0);  // slot 2 had no step during the block
}

TEST_F(LangTest, CaptureStoresUnknownLinesAndTheirOperands) {
  ASSERT_EQ(run(programOf({"ENUNKCOM", "mycmd'2", "A", "b", "VARIS", "VAR1", "1", "DISUNKCOM",
                           "OTHER'1", "VARIS", "VAR1", "5", "END"}))
                .reason,
            EndReason::End);
  const auto& cells = machine().dataCells.strRamCells;
  EXPECT_EQ(cells[1], "MYCMD");
  EXPECT_EQ(cells[2], "A");
  EXPECT_EQ(cells[3], "b");
  EXPECT_EQ(slot(1).numbers[0], 5);  // with the capture off OTHER'1 is just an unknown line

  // The last apostrophe counts; labels are captured too while it is on.
  ASSERT_EQ(run(programOf({"ENUNKCOM", "X'5'1", "y", "LABEL", "DISUNKCOM", "END"})).reason,
            EndReason::End);
  EXPECT_EQ(machine().dataCells.strRamCells[1], "LABEL");
  EXPECT_EQ(run(programOf({"ENUNKCOM", "X'1000", "END"})).reason, EndReason::Fatal);
}

}  // namespace
}  // namespace kemt::testing
