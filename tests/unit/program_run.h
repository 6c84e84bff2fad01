#pragma once
// A test fixture that runs programs headless in a scratch directory of their
// own, with a minimal standard font, and keeps the machine for inspection.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "host/event_script.h"
#include "host/session.h"

namespace kemt::testing {

// Program lines joined with CR LF, as a DOS editor writes them.
inline std::string programOf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

class ProgramRun : public ::testing::Test {
 protected:
  ProgramRun() {
    static std::atomic<int> counter{0};
    directory_ = std::filesystem::temp_directory_path() /
                 ("kemt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(directory_);
    writeFile("fontstd.fnt", "test font\r\nall blank\r\n" + std::string(12416, '.') + "\r\n");
  }
  ~ProgramRun() override {
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  void writeFile(const std::string& name, std::string_view content) {
    std::ofstream file(directory_ / name, std::ios::binary);
    file << content;
  }
  std::string readFile(const std::string& name) const {
    std::ifstream file(directory_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Runs the first program named by the command tail; a key event at 0 s
  // skips the start delay unless the test brings its own events.
  SessionResult run(std::string_view program, std::string commandTail = "OS.OS",
                    std::string events = "0 key SPACE\n", std::optional<double> until = 600) {
    if (!program.empty()) writeFile("os.os", program);
    SessionOptions options;
    options.commandTail = std::move(commandTail);
    options.currentDirectory = directory_;
    std::optional<EventScriptError> error;
    options.events = parseEventScript(events, error);
    EXPECT_FALSE(error) << "bad events in the test";
    options.untilSeconds = until;
    session_ = std::make_unique<Session>(std::move(options));
    if (beforeRun) beforeRun(session_->machine());
    return session_->run();
  }

  Machine& machine() { return session_->machine(); }
  Slot& slot(int number) { return machine().slots[std::size_t(number)]; }
  std::string errorText() { return machine().errorContext.text(); }
  std::string screenRow(int row) { return machine().pc.video.rowText(row); }

  std::filesystem::path directory_;
  // Prepares each machine before it runs, for state no command sets yet.
  std::function<void(Machine&)> beforeRun;

 private:
  std::unique_ptr<Session> session_;
};

}  // namespace kemt::testing
