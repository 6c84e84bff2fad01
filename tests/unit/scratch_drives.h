#pragma once
// A test fixture with two drive folders, c/ and a/, under a scratch folder of
// their own, and a file "outside.txt" next to them that must stay out of reach.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace kemt::testing {

class ScratchDrives : public ::testing::Test {
 protected:
  explicit ScratchDrives(std::string_view name) {
    static std::atomic<int> counter{0};
    base_ = std::filesystem::temp_directory_path() /
            ("kemt_" + std::string(name) + "_" + std::to_string(::getpid()) + "_" +
             std::to_string(counter++));
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_ / "c");
    std::filesystem::create_directories(base_ / "a");
    put(base_ / "outside.txt", "secret");
  }
  ~ScratchDrives() override {
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }

  static void put(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path c() const { return std::filesystem::canonical(base_ / "c"); }
  std::filesystem::path a() const { return std::filesystem::canonical(base_ / "a"); }

  std::filesystem::path base_;
};

}  // namespace kemt::testing
