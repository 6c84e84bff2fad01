// The file commands in real programs: how far RUNINCURDIR lets a name grow,
// and what a write that the host refuses ends in.
#include <cerrno>
#include <cstring>

#include "kernel/base/error_texts.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/program_run.h"

namespace kemt::testing {
namespace {

using FileCommandsTest = ProgramRun;

TEST_F(FileCommandsTest, RunInCurDirStopsBeforeTheNameOutgrowsTheLongestText) {
  const SessionResult result = run(programOf({"LOOP", "RUNINCURDIR", "GOTO", "loop", "REPAIR"}));
  EXPECT_EQ(result.reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::IN_COMMAND) + "RUNINCURDIR");
  // Each one put "C:\" and a backslash before "OS.OS": the last that fit.
  const std::string& name = slot(1).fileName;
  EXPECT_EQ(name.size(), 32765u);
  EXPECT_TRUE(name.starts_with("C:\\\\C:\\\\")) << name.substr(0, 20);
  EXPECT_TRUE(name.ends_with("C:\\\\OS.OS"));
}

// The screen shows the system's own text; the line on the terminal adds the host's reason.
TEST_F(FileCommandsTest, AWriteTheHostRefusesIsFatalAndTheTerminalSaysWhy) {
  writeFile("out.txt", "old");
  const std::string program = programOf({"FILEOUT", "out.txt", std::string(4000, 'x'), "END", "REPAIR"});
  writeFile("os.os", program);
  ::testing::internal::CaptureStderr();
  SessionResult result{};
  {
    // Room for what the terminal gets, which goes to a file, but not for the line.
    const support::FileSizeLimit limit(2000);
    result = run("");
  }
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.reason, EndReason::Fatal);
  EXPECT_EQ(errorText(), std::string(error_text::FILEOUT) + "out.txt");
  EXPECT_EQ(screenRow(20).substr(0, 36), "ERROR: 00:10 FILEOUT: bad filename: ");
  EXPECT_NE(terminal.find("00:10 FILEOUT: bad filename: out.txt (host: " + std::string(std::strerror(EFBIG)) + ")"),
            std::string::npos)
      << terminal;
  EXPECT_EQ(readFile("out.txt"), "old");
}

// What the disk cannot take leaves the files as they were before that
// command: an append adds no torn record, the scratch file made for a
// number text is gone, a copy leaves no part of itself.
TEST_F(FileCommandsTest, WhatTheDiskCannotTakeLeavesTheFilesAsTheyWere) {
  const struct {
    const char* name;
    std::string program;
    EndReason reason;
    const char* gone;  // a file that must not be there afterwards
  } cases[] = {
      {"an append", programOf({"VARIS", "VAR1", "12345", "FILEAPP", "log.txt", "VAR1", "END"}), EndReason::Fatal, "temp.tmp"},
      {"an append that makes the file", programOf({"VARIS", "VAR1", "12345", "FILEAPP", "new.txt", "VAR1", "END"}),
       EndReason::Fatal, "new.txt"},
      {"a number text", programOf({"FONTVARLOC", "VAR1", "VAR2", "VAR3", "END"}), EndReason::Fatal, "temp.tmp"},
      {"a copy", programOf({"SHELL", "COPY BIG.TXT NEW.TXT", "END"}), EndReason::End, "NEW.TXT"},
  };
  writeFile("big.txt", "0123456789");
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    writeFile("log.txt", "ab");
    writeFile("os.os", testCase.program);
    SessionResult result{};
    {
      // Room for two bytes more than "ab": a record gets torn there.
      const support::FileSizeLimit limit(4);
      result = run("");
    }
    EXPECT_EQ(result.reason, testCase.reason);
    EXPECT_EQ(readFile("log.txt"), "ab");
    EXPECT_FALSE(std::filesystem::exists(directory_ / testCase.gone));
  }
}

}  // namespace
}  // namespace kemt::testing
