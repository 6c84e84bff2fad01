/*
 * Checks that sound frames given to the writer in several blocks come back unchanged, in order and
 * in the expected format, when libsndfile reads the file. A writer is created, fed and closed
 * before the reading starts. Creation that fails gives a reason in place of a writer.
 */
#include "host/wave_file_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

// The frames of a WAV file, read back through the library, with its format.
std::vector<std::int16_t> framesOf(const std::filesystem::path& path, SF_INFO& format) {
  // libsndfile expects a zeroed format when it opens a file for reading, and fills it in from the
  // file.
  format = {};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &format);
  if (!file) return {};
  std::vector<std::int16_t> frames(std::size_t(format.frames));
  // The count here is in samples, not frames; the two are the same for one channel.
  sf_read_short(file, frames.data(), sf_count_t(frames.size()));
  sf_close(file);
  return frames;
}

TEST(WaveFileWriterTest, WritesMonoSixteenBitFramesAtTheMixersRate) {
  support::ScratchFolder folder("wave-writer");
  const auto path = folder.path() / "out.wav";
  std::string error;
  auto writer = WaveFileWriter::create(path, error);
  ASSERT_TRUE(writer) << error;
  // The values include both ends of the 16-bit range, so scaling or clipping would show. With the
  // empty block between them, the count is 4 + 0 + 2 = 6.
  const std::vector<std::int16_t> first{0, 1, -1, 32767}, second{-32768, 8192};
  EXPECT_TRUE(writer->write(first));
  EXPECT_TRUE(writer->write({}));
  EXPECT_TRUE(writer->write(second));
  EXPECT_EQ(writer->framesWritten(), 6);
  EXPECT_TRUE(writer->close());

  SF_INFO format;
  EXPECT_EQ(framesOf(path, format), (std::vector<std::int16_t>{0, 1, -1, 32767, -32768, 8192}));
  EXPECT_EQ(format.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.samplerate, 44100);
}

TEST(WaveFileWriterTest, AFileThatCannotBeCreatedGivesTheReason) {
  support::ScratchFolder folder("wave-writer");
  std::string error;
  EXPECT_FALSE(WaveFileWriter::create(folder.path() / "missing" / "out.wav", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kemt
