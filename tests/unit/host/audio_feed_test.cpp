/*
 * Drives an audio feed on a virtual clock and checks that audio leaves it in equal pieces ending
 * on a fixed machine-time grid, wherever the polls fall. The listener records each piece's frame
 * count.
 */
#include "host/audio_feed.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "platform/pc.h"
#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

TEST(AudioFeedTest, PiecesEndOnFixedMachineTimesHoweverOftenTheFeedIsAsked) {
  support::ScratchFolder folder("audio-feed");
  AudioFeed hostsFeed;
  HeadlessHost host({}, std::nullopt, hostsFeed);
  Pc pc(host, Clock(ClockMode::Virtual, 0, CalendarDate{}), folder.path());
  std::string error;
  AudioFeed feed(WaveFileWriter::create(folder.path() / "out.wav", error));
  ASSERT_TRUE(feed.writesFile()) << error;
  std::vector<std::size_t> pieces;
  const auto listener = [&](std::span<const std::int16_t> frames) { pieces.push_back(frames.size()); };

  feed.takeWholePieces(pc, 250'000, listener);
  EXPECT_TRUE(pieces.empty()) << "a feed that was not started takes nothing";
  EXPECT_EQ(feed.nextPieceEndMicros(), Clock::NEVER);

  feed.start(pc);
  // Pieces end every 100,000 microseconds and hold 4410 frames. The polls at 100,000 and 250,000
  // take one each, 612,345 takes the four ending at 300,000 to 600,000, and the others none: six
  // in all.
  for (const std::int64_t micros : {30'000, 99'999, 100'000, 250'000, 250'001, 612'345}) {
    feed.takeWholePieces(pc, micros, listener);
  }
  EXPECT_EQ(pieces, std::vector<std::size_t>(6, 4410));
  EXPECT_EQ(feed.nextPieceEndMicros(), 700'000);
  feed.finish(pc, 612'345);  // the last piece ends with the run: 27004 frames in all
  EXPECT_EQ(pc.mixer.framesRendered(), 27004);
}

}  // namespace
}  // namespace kemt
