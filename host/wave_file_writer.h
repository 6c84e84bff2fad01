#pragma once
// A WAV file of the machine's audio as it is written: mono, 16-bit signed
// samples at the mixer's 44100 Hz, frames appended as they come and the
// header completed when the file is closed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct sf_private_tag;

namespace kemt {

class WaveFileWriter {
 public:
  // Creates (or replaces) the file; nothing, with the reason, when it cannot be written.
  static std::unique_ptr<WaveFileWriter> create(const std::filesystem::path& path, std::string& error);
  ~WaveFileWriter();
  WaveFileWriter(const WaveFileWriter&) = delete;
  WaveFileWriter& operator=(const WaveFileWriter&) = delete;

  // Appends the frames; false, with the reason in error(), once a write failed.
  bool write(std::span<const std::int16_t> frames);
  // Completes the header and closes the file; false when that or an earlier write failed.
  bool close();

  const std::filesystem::path& path() const { return path_; }
  std::int64_t framesWritten() const { return framesWritten_; }
  const std::string& error() const { return error_; }

 private:
  WaveFileWriter(std::filesystem::path path, sf_private_tag* file);

  std::filesystem::path path_;
  sf_private_tag* file_;
  std::int64_t framesWritten_ = 0;
  std::string error_;
};

}  // namespace kemt
