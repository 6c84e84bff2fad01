#pragma once
// A test fixture with two drive folders, c/ and a/, under a scratch folder of
// their own, and a file "outside.txt" next to them that must stay out of reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/scratch_folder.h"

namespace kemt::testing {

class ScratchDrives : public ::testing::Test {
 protected:
  explicit ScratchDrives(std::string_view name) : scratch_(name), base_(scratch_.path()) {
    std::filesystem::create_directories(base_ / "c");
    std::filesystem::create_directories(base_ / "a");
    put(base_ / "outside.txt", "secret");
  }

  static void put(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    support::writeHostFile(path, bytes);
  }
  static std::string contents(const std::filesystem::path& path) { return support::readHostFile(path); }
  std::filesystem::path c() const { return std::filesystem::canonical(base_ / "c"); }
  std::filesystem::path a() const { return std::filesystem::canonical(base_ / "a"); }

  support::ScratchFolder scratch_;
  std::filesystem::path base_;  // the scratch folder
};

}  // namespace kemt::testing
