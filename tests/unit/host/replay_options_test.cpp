// The options of a replay: host commands are the replaying user's to allow,
// never the recording's.
#include <gtest/gtest.h>

#include <string>

#include "host/replay_options.h"
#include "host/recording_format.h"
#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

// Replays one stored recording under both settings of the command line. The recording says Allowed
// each time, so a result of Refused in the first round shows that its header has no say.
TEST(ReplayOptions, HostCommandsRunOnlyWhenTheReplayAllowsThem) {
  support::ScratchFolder folder("replay-options");
  RecordingHeader header;
  header.commandTail = "OS.OS";
  header.currentDirectory = folder.path();
  header.hostCommands = HostCommands::Allowed;
  const std::optional<std::string> headerText = recordingHeaderText(header);
  ASSERT_TRUE(headerText);
  // The header text already closes with its events line, so an event can follow directly. A single
  // end line completes the recording.
  folder.write("session.rec", *headerText + "1 end END\n");
  const std::string file = (folder.path() / "session.rec").string();

  struct Case {
    HostCommands onTheCommandLine;
    HostCommands expected;
  };
  for (const Case& test : {Case{HostCommands::Refused, HostCommands::Refused},
                           Case{HostCommands::Allowed, HostCommands::Allowed}}) {
    SessionOptions commandLine;
    commandLine.hostCommands = test.onTheCommandLine;
    std::string error;
    ::testing::internal::CaptureStderr();
    const std::optional<SessionOptions> options = replayOptionsOf(file, commandLine, error);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->hostCommands, test.expected);
    // The round that refuses host commands has to mention --host-shell on standard error, because
    // the recorded run had them allowed. The round that allows them must not mention it.
    EXPECT_EQ(said.find("--host-shell") != std::string::npos, test.onTheCommandLine == HostCommands::Refused);
  }
}

}  // namespace
}  // namespace kemt
