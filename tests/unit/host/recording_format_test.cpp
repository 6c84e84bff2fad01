// The recording's text: a header and events written and read back alike,
// and the texts that are not recordings, each with its line and reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/recording_format.h"

namespace kemt {
namespace {

using Kind = RecordedEvent::Kind;

// Members that a caller does not set keep the values RecordedEvent starts with, so the round trip
// can compare every member whatever the kind.
RecordedEvent eventOf(std::uint64_t turn, Kind kind) {
  RecordedEvent event;
  event.turn = turn;
  event.kind = kind;
  return event;
}

// A header and events that use every field, with values at their edges.
Recording everyField() {
  Recording recording;
  RecordingHeader& header = recording.header;
  header.clockMode = ClockMode::Paced;
  header.firstPace = 268'435'456;
  header.waitsForUser = true;
  // The last second of a day, 24 * 3600 - 1; the reader refuses a start of 24:00:00.
  header.startSecondOfDay = 86'399;
  header.startDate = {2099, 12, 31};
  // The blanks in front and the double blank inside have to survive, so the rest of the line must
  // be read as it stands, neither trimmed nor split into words.
  header.commandTail = "  games/GAME.OS with  blanks";
  header.currentDirectory = "/home/a b/desk";
  header.drives = {{'C', "/home/a b/desk"}, {'D', "/mnt/d"}};
  header.hardware = {SoundCardType::SoundBlaster16, VideoAdapterType::Hercules};
  header.hostCommands = HostCommands::Allowed;
  // A value may be empty or hold an equals sign itself. Only the first sign can divide name from
  // value: EQ with a=b must not come back as EQ=a with b.
  header.environment = {{"PATH", "C:\\;D:\\BIN"}, {"EMPTY", ""}, {"EQ", "a=b"}};
  header.untilSeconds = 0.1;
  RecordedEvent jump = eventOf(0, Kind::Jump);
  jump.micros = 2'998'000;
  RecordedEvent pace = eventOf(5, Kind::Pace);
  pace.pace = 1;
  RecordedEvent key = eventOf(5, Kind::Key);
  // The two keys each leave one half at zero, and the second sets the other half to 255, the
  // largest value a key line takes: 256 is refused below.
  key.key = {0, 0x86};
  RecordedEvent character = eventOf(5, Kind::Key);
  character.key = {255, 0};
  RecordedEvent mouse = eventOf(123'456'789'012, Kind::Mouse);
  mouse.x = -3;
  mouse.y = 479;
  RecordedEvent buttons = eventOf(123'456'789'012, Kind::Buttons);
  // All three button bits are set. This is the highest value accepted, as a line with 8 is
  // refused.
  buttons.buttons = 7;
  RecordedEvent halt = eventOf(123'456'789'013, Kind::Halt);
  halt.reason = EndReason::Window;
  RecordedEvent end = eventOf(123'456'789'013, Kind::End);
  // The halt and the end share a turn but name different reasons, so a reason read from the wrong
  // line would show.
  end.reason = EndReason::Fatal;
  // The turns must not fall along this list, because each line holds the distance from the event
  // before and a negative distance is refused. From turn 5 to 123'456'789'012 that distance is
  // 123456789007, more than 32 bits can hold.
  recording.events = {jump, pace, key, character, mouse, buttons, halt, end};
  return recording;
}

// Builds the whole text from the two writing functions: the header first, then one line per event,
// each given the turn of the event before it. The first event counts from turn 0. A header that
// cannot be written makes value() throw, which fails the test.
std::string textOf(const Recording& recording) {
  std::string text = recordingHeaderText(recording.header).value();
  std::uint64_t previous = 0;
  for (const RecordedEvent& event : recording.events) {
    text += recordedEventLine(event, previous);
    previous = event.turn;
  }
  return text;
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
  const Recording written = everyField();
  const std::string text = textOf(written);
  RecordingError error{};
  const std::optional<Recording> read = parseRecording(text, error);
  ASSERT_TRUE(read) << "line " << error.lineNumber << ": " << error.message << "\n" << text;
  const RecordingHeader& header = read->header;
  EXPECT_EQ(header.clockMode, ClockMode::Paced);
  EXPECT_EQ(header.firstPace, 268'435'456u);
  EXPECT_TRUE(header.waitsForUser);
  EXPECT_EQ(header.startSecondOfDay, 86'399);
  EXPECT_EQ(header.startDate.year, 2099);
  EXPECT_EQ(header.startDate.month, 12);
  EXPECT_EQ(header.startDate.day, 31);
  EXPECT_EQ(header.commandTail, written.header.commandTail);
  EXPECT_EQ(header.currentDirectory, written.header.currentDirectory);
  EXPECT_EQ(header.drives, written.header.drives);
  EXPECT_EQ(header.hardware.soundCard, SoundCardType::SoundBlaster16);
  EXPECT_EQ(header.hardware.video, VideoAdapterType::Hercules);
  EXPECT_EQ(header.hostCommands, HostCommands::Allowed);
  EXPECT_EQ(header.environment, written.header.environment);
  EXPECT_EQ(header.untilSeconds, 0.1);  // exactly: written with every digit
  // The sizes have to agree before the loop starts, since it uses one index for both lists.
  ASSERT_EQ(read->events.size(), written.events.size());
  for (std::size_t i = 0; i < written.events.size(); ++i) {
    const RecordedEvent& a = written.events[i];
    const RecordedEvent& b = read->events[i];
    // Each member is compared for each kind of event, so a value that lands in a member its kind
    // does not use is caught too.
    SCOPED_TRACE(i);
    EXPECT_EQ(b.turn, a.turn);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.micros, a.micros);
    EXPECT_EQ(b.pace, a.pace);
    EXPECT_EQ(b.key.ascii, a.key.ascii);
    EXPECT_EQ(b.key.scan, a.key.scan);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.buttons, a.buttons);
    EXPECT_EQ(b.reason, a.reason);
  }
  // Lines count turns from the event before: the last two share theirs.
  EXPECT_NE(text.find("\n1 halt WINDOW\n0 end FATAL\n"), std::string::npos) << text;
}

TEST(RecordingFormat, AHeadlessHeaderWithDefaultsAndCommentsAnywhere) {
  RecordingError error{};
  // Lines may end in CR LF, and comments and empty lines are passed over after the events line as
  // well as before it. A program line with nothing behind it gives an empty command tail.
  const auto read = parseRecording(
      "kemt-recording 1\r\n# what I did: clicked twice\r\nfront headless\r\nclock virtual\r\n"
      "start 12:00:00 01-01-2000\r\nprogram\r\nevents\r\n\r\n# the end\r\n7 end IDLE\r\n",
      error);
  ASSERT_TRUE(read) << error.message;
  EXPECT_EQ(read->header.clockMode, ClockMode::Virtual);
  EXPECT_FALSE(read->header.waitsForUser);
  EXPECT_FALSE(read->header.untilSeconds);
  EXPECT_EQ(read->header.commandTail, "");
  ASSERT_EQ(read->events.size(), 1u);
  // The skipped lines between the events line and the event add nothing to its turn, which is 7
  // counted from 0.
  EXPECT_EQ(read->events[0].turn, 7u);
}

TEST(RecordingFormat, ARunThatBrokeOffHasNoEndAndStillReads) {
  RecordingError error{};
  // Only the first line and the events line are present here, so the other header lines may be
  // left out. A missing end line is no error either: a caller that needs to know whether the run
  // finished has to look at the last event.
  const auto read = parseRecording("kemt-recording 1\nevents\n3 key 97 30\n", error);
  ASSERT_TRUE(read) << error.message;
  ASSERT_EQ(read->events.size(), 1u);
  EXPECT_EQ(read->events[0].kind, Kind::Key);
}

TEST(RecordingFormat, TextsThatAreNotRecordings) {
  const std::string head = "kemt-recording 1\nevents\n";
  // Line numbers count from 1, and 0 is kept for the empty text, which has no line to name. When
  // the events line is absent, the error names the last line there is.
  const struct {
    std::string text;
    int lineNumber;
  } cases[] = {
      {"", 0},
      {"kemt-recording 2\nevents\n", 1},
      {"kemt-recording 1\nfront headless\n", 2},  // no events line
      {"kemt-recording 1\nfront tablet\nevents\n", 2},
      {"kemt-recording 1\nclock paced 0\nevents\n", 2},
      {"kemt-recording 1\nclock real\nevents\n", 2},
      {"kemt-recording 1\nstart 24:00:00 01-01-2000\nevents\n", 2},
      {"kemt-recording 1\nstart 12:00:00 02-30-2000\nevents\n", 2},
      {"kemt-recording 1\ndrive c /x\nevents\n", 2},
      {"kemt-recording 1\nvideo svga\nevents\n", 2},
      {"kemt-recording 1\nenv =x\nevents\n", 2},
      {"kemt-recording 1\nuntil -1\nevents\n", 2},
      {"kemt-recording 1\nuntil nan\nevents\n", 2},
      {"kemt-recording 1\nuntil 1e13\nevents\n", 2},  // beyond the longest time
      {"kemt-recording 1\nclock paced 18446744073709551615\nevents\n", 2},  // a pace no clock sets
      {"kemt-recording 1\ncolour blue\nevents\n", 2},
      {head + "1 jump 0\n", 3},                     // a jump goes forward
      {head + "1 jump 9223372036854775807\n", 3},  // beyond any wait
      {head + "1 pace 0\n", 3},
      {head + "1 pace 4294967296000001\n", 3},  // more than a second per command
      // Jumps that each fit but together would carry the clock past its end.
      {head + "1 jump 2000000000000000000\n1 jump 2000000000000000000\n", 4},
      {head + "-1 key 97 30\n", 3},
      {head + "1 key 256 30\n", 3},
      {head + "1 key 97\n", 3},
      {head + "1 mouse 1 2 3\n", 3},
      {head + "1 buttons 8\n", 3},
      {head + "1 halt SLEEP\n", 3},
      {head + "1 press 97\n", 3},
      {head + "18446744073709551615 key 97 30\n", 3},  // turns that overflow
      {head + "1 end END\n2 key 97 30\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh error for each text, so that a line number or message left from the row before
    // cannot pass for this one's.
    RecordingError error{};
    EXPECT_FALSE(parseRecording(c.text, error));
    EXPECT_EQ(error.lineNumber, c.lineNumber);
    EXPECT_FALSE(error.message.empty());
  }
}

TEST(RecordingFormat, AHeaderWhoseTextsHoldALineBreakIsNotWritten) {
  RecordingHeader header;
  // Written as it is, this tail would end its line after OS.OS, and the rest would read back as
  // the events line that closes the header.
  header.commandTail = "OS.OS\nevents";
  EXPECT_FALSE(recordingHeaderText(header));
  header.commandTail = "OS.OS";
  // The tail is made valid first, so only the environment can cause the second refusal. A carriage
  // return counts as a line break even without a line feed.
  header.environment = {{"A", "1\r2"}};
  EXPECT_FALSE(recordingHeaderText(header));
}

}  // namespace
}  // namespace kemt
