// A headless run recorded and replayed in one process: the replay gives the
// machine the same keys at the same turns; one whose program changed ends
// where the recording did and says how it differs; a recording that broke
// off replays up to its last line.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/session.h"
#include "host/session_replay.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

namespace kemt {
namespace {

// Cell 100 counts the key a; b sets cell 101; q ends the program.
const std::string KEY_PROGRAM = testing::programOf({
    "LOOP", "KEYWAIT", "a", "gota", "b", "gotb", "q", "quit", "ENDKEYWAIT", "GOTO", "loop",
    "GOTA", "FROMRAM", "100", "VAR1", "CALC", "VAR1", "+", "1", "TORAM", "100", "VAR1", "GOTO", "loop",
    "GOTB", "TORAM", "101", "1", "GOTO", "loop",
    "QUIT", "END",
});

class SessionReplay : public ::testing::Test {
 protected:
  SessionReplay() {
    folder_.write("fontstd.fnt", support::stubFont());
    folder_.write("os.os", KEY_PROGRAM);
  }

  struct Outcome {
    EndReason reason;
    std::uint64_t turns;
    float cell100, cell101;
    std::string errors;
  };

  Outcome runSession(SessionOptions options) {
    ::testing::internal::CaptureStderr();
    SessionError error;
    const std::unique_ptr<Session> session = Session::create(std::move(options), error);
    EXPECT_TRUE(session) << error.message;
    const SessionResult result = session->run();
    const auto& cells = session->machine().dataCells.ramCells;
    return {result.reason, session->machine().pc.turns(), cells[100], cells[101],
            ::testing::internal::GetCapturedStderr()};
  }

  // Records the run of the key program with the events into the recording file.
  Outcome record(const std::string& events) {
    SessionOptions options;
    options.commandTail = "OS.OS";
    options.currentDirectory = folder_.path();
    std::optional<EventScriptError> error;
    options.events = parseEventScript(events, error);
    options.recordFile = folder_.path() / "session.rec";
    return runSession(std::move(options));
  }

  Outcome replay(std::string_view recordingText) {
    RecordingError error{};
    std::optional<Recording> recording = parseRecording(recordingText, error);
    EXPECT_TRUE(recording) << error.message;
    SessionOptions options;
    options.commandTail = recording->header.commandTail;
    options.currentDirectory = recording->header.currentDirectory;
    options.replay = std::make_shared<const Recording>(std::move(*recording));
    return runSession(std::move(options));
  }

  support::ScratchFolder folder_{"replay"};
};

TEST_F(SessionReplay, GivesTheSameKeysAtTheSameTurns) {
  const Outcome recorded = record("0 key SPACE\n5 key a\n6 text aab\n7 key q\n");
  ASSERT_EQ(recorded.reason, EndReason::End);
  ASSERT_GE(recorded.cell100, 2);
  const Outcome replayed = replay(folder_.read("session.rec"));
  EXPECT_EQ(replayed.reason, EndReason::End);
  EXPECT_EQ(replayed.turns, recorded.turns);
  EXPECT_EQ(replayed.cell100, recorded.cell100);
  EXPECT_EQ(replayed.cell101, recorded.cell101);
  EXPECT_EQ(replayed.errors, "");
}

TEST_F(SessionReplay, AProgramThatChangedEndsWhereTheRecordingDidAndSaysSo) {
  const Outcome recorded = record("0 key SPACE\n5 key a\n7 key q\n");
  ASSERT_EQ(recorded.reason, EndReason::End);
  // q no longer ends the program: the replay runs past the recorded end.
  std::string changed = KEY_PROGRAM;
  changed.replace(changed.find("quit\r\nENDKEYWAIT"), 4, "gota");
  folder_.write("os.os", changed);
  const Outcome replayed = replay(folder_.read("session.rec"));
  EXPECT_EQ(replayed.reason, EndReason::End);
  EXPECT_EQ(replayed.turns, recorded.turns + 1);  // the first turn past the recorded end
  EXPECT_NE(replayed.errors.find("the replay ended at turn"), std::string::npos) << replayed.errors;
}

TEST_F(SessionReplay, ARecordedHaltEndsTheReplayAtItsTurn) {
  record("0 key SPACE\n5 key a\n6 key b\n7 key q\n");
  const std::string recorded = folder_.read("session.rec");
  // A halt at the time limit, too, though this recording names no --until.
  for (const EndReason reason : {EndReason::Window, EndReason::Until}) {
    const std::string name(endReasonName(reason));
    SCOPED_TRACE(name);
    std::string text = recorded;
    // As if the front end had ended the run right after the key a.
    const std::size_t keyA = text.find(" key 97 ");
    text.replace(text.find('\n', keyA) + 1, std::string::npos, "0 halt " + name + "\n0 end " + name + "\n");
    const Outcome replayed = replay(text);
    EXPECT_EQ(replayed.reason, reason);
    EXPECT_EQ(replayed.cell100, 0);  // the key came in the turn that ended the run
    EXPECT_EQ(replayed.errors, "");
  }
}

TEST_F(SessionReplay, ARecordingThatBrokeOffReplaysToItsLastLineThenIdles) {
  record("0 key SPACE\n5 key a\n6 key b\n7 key q\n");
  std::string text = folder_.read("session.rec");
  // Cut after the line of the key a (97): as if the recorded run had crashed there.
  const std::size_t keyA = text.find(" key 97 ");
  ASSERT_NE(keyA, std::string::npos);
  text.erase(text.find('\n', keyA) + 1);
  const Outcome replayed = replay(text);
  EXPECT_EQ(replayed.reason, EndReason::Idle);
  EXPECT_EQ(replayed.cell100, 1);
  EXPECT_EQ(replayed.cell101, 0);
}

}  // namespace
}  // namespace kemt
