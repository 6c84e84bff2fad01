#pragma once
// A fresh folder under the system's temporary folder for one test or
// benchmark, removed with everything in it when it goes, and the plain file
// reads and writes that fill and inspect it.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace kemt::support {

// Writes the bytes as the whole file, replacing what it held.
inline void writeHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// The file's bytes; empty where it cannot be read.
inline std::string readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScratchFolder {
 public:
  // The folder's name holds `name`, the process and a counter, so that
  // parallel test processes and several folders in one process never meet.
  explicit ScratchFolder(std::string_view name) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kemt-" + std::string(name) + "-" + std::to_string(::getpid()) + "-" +
             std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::filesystem::path& name, std::string_view bytes) const {
    writeHostFile(path_ / name, bytes);
  }
  std::string read(const std::filesystem::path& name) const { return readHostFile(path_ / name); }

 private:
  std::filesystem::path path_;
};

}  // namespace kemt::support
