// The trace of real runs: one line per command, where jumps and searches
// landed, the slot filter, and the line of a command that ended the run.
#include "kernel/command_trace.h"

#include <sstream>

#include "tests/support/program_run.h"

namespace kemt::testing {
namespace {

class CommandTraceTest : public ProgramRun {
 protected:
  // Runs the program with a trace of the given filter and returns the trace.
  std::string traceOf(std::string_view program, TraceFilter filter = {}) {
    std::ostringstream out;
    {
      CommandTrace trace(out, filter);
      beforeRun = [&](Machine& machine) { machine.trace = &trace; };
      run(program);
      machine().trace = nullptr;
    }
    return out.str();
  }
};

// The trace without its first column, the machine time.
std::string withoutTimes(const std::string& trace) {
  std::istringstream lines(trace);
  std::string result;
  for (std::string line; std::getline(lines, line);) result += line.substr(line.find(' ') + 1) + "\n";
  return result;
}

TEST_F(CommandTraceTest, WritesEachCommandAndWhereSearchesLanded) {
  const std::string program = programOf({
      "GOTO", "start", "END",              // 1-3: a forward jump to line 4
      "START",                             // 4
      "IF>THEN", "1", "2", "ENDIF",        // 5-8: false, skips to the ENDIF at 8
      "if>then", "2", "1", "ENDIF",        // 9-12: true, goes on at 13
      "KEYWAIT", "x", "gone", "ENDKEYWAIT",  // 13-16: no key, on after ENDKEYWAIT
      "",                                  // 17: an empty line is a command that does nothing
      "END", "REPAIR", "END"});
  const std::string trace = traceOf(program);
  // Each fetch takes 10 microseconds of machine time.
  EXPECT_EQ(trace.rfind("0.000010 1 OS.OS:1 ", 0), 0u);
  EXPECT_NE(trace.find("\n0.000020 1 OS.OS:5 "), std::string::npos);
  EXPECT_EQ(withoutTimes(trace),
            "1 OS.OS:1 0 GOTO -> 4\n"
            "1 OS.OS:5 0 IF>THEN -> 8\n"
            "1 OS.OS:9 2 if>then\n"
            "1 OS.OS:12 4 ENDIF\n"
            "1 OS.OS:13 4 KEYWAIT -> 16\n"
            "1 OS.OS:17 4 \n"
            "1 OS.OS:18 4 END\n");
}

TEST_F(CommandTraceTest, FollowsOnlyTheSlotAsked) {
  writeFile("second.os", programOf({"VARIS", "VAR1", "1", "CLOSE", "REPAIR", "END"}));
  const std::string program =
      programOf({"KEXEXEC", "second.os", "SHOWMOUSE", "SHOWMOUSE", "SHOWMOUSE", "END", "REPAIR", "END"});
  EXPECT_EQ(traceOf(program, {2}),
            "0.000020 2 SECOND.OS:1 0 VARIS\n"
            "0.000040 2 SECOND.OS:4 1 CLOSE\n");
}

TEST_F(CommandTraceTest, EndsTheLineOfACommandThatStoppedTheRun) {
  const std::string trace = traceOf(programOf({"VARIS", "VAR5", "a\tb\\", "GOTO", "nowhere", "REPAIR", "END"}));
  EXPECT_EQ(trace,
            "0.000010 1 OS.OS:1 0 VARIS\n"
            "0.000020 1 OS.OS:4 0 GOTO\n");
  EXPECT_EQ(traceOf(programOf({"a\tb\\", "END", "REPAIR"})),
            "0.000010 1 OS.OS:1 0 a\\x09b\\\n"
            "0.000020 1 OS.OS:2 0 END\n");
}

}  // namespace
}  // namespace kemt::testing
