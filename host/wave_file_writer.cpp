/*
 * Writes sound frames through libsndfile and remembers the first failure, which write and close go
 * on reporting.
 */
#include "host/wave_file_writer.h"

#include <sndfile.h>

#include "platform/sound/audio_mixer.h"

namespace kemt {

std::unique_ptr<WaveFileWriter> WaveFileWriter::create(const std::filesystem::path& path,
                                                       std::string& error) {
  SF_INFO format{};
  format.samplerate = AudioMixer::RATE_HZ;
  format.channels = 1;
  format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
  if (!file) {
    // No handle exists after a failed open, so the library's general error is asked for.
    error = sf_strerror(nullptr);
    return nullptr;
  }
  return std::unique_ptr<WaveFileWriter>(new WaveFileWriter(path, file));
}

WaveFileWriter::WaveFileWriter(std::filesystem::path path, SNDFILE* file)
    : path_(std::move(path)), file_(file) {}

WaveFileWriter::~WaveFileWriter() { close(); }

bool WaveFileWriter::write(std::span<const std::int16_t> frames) {
  if (!file_ || !error_.empty()) return false;
  const sf_count_t written = sf_write_short(file_, frames.data(), sf_count_t(frames.size()));
  // Counts a short write too: 300 of 512 frames adds 300 before the failure is noted.
  framesWritten_ += written;
  if (written != sf_count_t(frames.size())) {
    error_ = sf_strerror(file_);
    return false;
  }
  return true;
}

bool WaveFileWriter::close() {
  if (file_) {
    if (sf_close(file_) != 0 && error_.empty()) error_ = "the file could not be completed";
    // Makes a second close, such as the destructor's, only repeat the result.
    file_ = nullptr;
  }
  return error_.empty();
}

}  // namespace kemt
