// The options of a replay: host commands are the replaying user's to allow,
// never the recording's, and so are the host folders its drives reach.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/replay_options.h"
#include "host/recording_format.h"
#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

// The recording allows host commands in both cases, so the replay's setting can only follow the
// command line if the two expectations are to hold.
TEST(ReplayOptions, HostCommandsRunOnlyWhenTheReplayAllowsThem) {
  support::ScratchFolder folder("replay-options");
  RecordingHeader header;
  header.commandTail = "OS.OS";
  header.currentDirectory = folder.path();
  header.hostCommands = HostCommands::Allowed;
  const std::optional<std::string> headerText = recordingHeaderText(header);
  ASSERT_TRUE(headerText);
  // A header and one end line are enough to make a recording that the call below accepts.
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
    // The capture ends before the assertion below, which can leave the test early; stderr would
    // otherwise stay captured.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->hostCommands, test.expected);
    // Compares two truth values, so it fails both when a refusal does not mention --host-shell and
    // when an allowed replay does.
    EXPECT_EQ(said.find("--host-shell") != std::string::npos, test.onTheCommandLine == HostCommands::Refused);
  }
}

// The recording file lies in one folder, and a second folder stands for a place the replaying user
// may not have given. A recorded path into the second must be refused, unless the command line
// maps the drives itself.
TEST(ReplayOptions, DrivesReachOnlyTheFoldersTheReplayGives) {
  support::ScratchFolder folder("replay-drives");
  support::ScratchFolder elsewhere("replay-elsewhere");
  const std::filesystem::path here = folder.path(), there = elsewhere.path();
  using Drives = std::vector<std::pair<char, std::filesystem::path>>;
  struct Case {
    const char* name;
    std::filesystem::path recordedDirectory;
    Drives recordedDrives;
    Drives onTheCommandLine;
    const char* refusalNames;  // what the refusal says before the folder; nullptr when the replay runs
  };
  // The first case spells the recording's own folder with a trailing dot, so the folders have to
  // be compared as places, not as text. The last records the second folder everywhere, yet runs
  // because the command line maps both C: and D: to the first.
  const Case cases[] = {
      {"its own folder", here, {{'C', here / "."}}, {}, nullptr},
      {"a current folder elsewhere", there, {}, {}, "current folder (drive C:) is "},
      {"drive C: elsewhere", here, {{'C', there}}, {}, "drive C: to "},
      {"another drive", here, {{'D', there}}, {}, "drive D: to "},
      {"drives the command line gives", there, {{'C', there}, {'D', there}}, {{'C', here}, {'D', here}}, nullptr},
  };
  for (const Case& test : cases) {
    RecordingHeader header;
    header.commandTail = "OS.OS";
    header.currentDirectory = test.recordedDirectory;
    header.drives = test.recordedDrives;
    const std::optional<std::string> headerText = recordingHeaderText(header);
    ASSERT_TRUE(headerText);
    folder.write("session.rec", *headerText + "1 end END\n");
    SessionOptions commandLine;
    commandLine.drives = test.onTheCommandLine;
    std::string error;
    const std::optional<SessionOptions> options =
        replayOptionsOf((here / "session.rec").string(), commandLine, error);
    if (!test.refusalNames) {
      ASSERT_TRUE(options) << test.name << ": " << error;
      // Checks that no recorded mapping slipped in beside the given ones; with no drives in the
      // options the loop checks nothing.
      for (const auto& mapped : options->drives) EXPECT_NE(mapped.second, there) << test.name;
      continue;
    }
    EXPECT_FALSE(options) << test.name;
    // The refusal must name the drive and, directly after it, the folder. The null refusalNames
    // never gets here, since those cases continue above.
    EXPECT_NE(error.find(test.refusalNames + there.string()), std::string::npos) << test.name << ": " << error;
  }
}

}  // namespace
}  // namespace kemt
