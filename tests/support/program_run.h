#pragma once
// A test fixture that runs programs headless in a scratch directory of their
// own, with a minimal standard font, and keeps the machine for inspection.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "host/event_script.h"
#include "host/session.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stub_font.h"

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
  ProgramRun() : scratch_("test"), directory_(scratch_.path()) {
    writeFile("fontstd.fnt", support::stubFont());
  }
  ~ProgramRun() override { session_.reset(); }  // the machine goes before its folder

  void writeFile(const std::string& name, std::string_view content) { scratch_.write(name, content); }
  std::string readFile(const std::string& name) const { return scratch_.read(name); }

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

  support::ScratchFolder scratch_;
  std::filesystem::path directory_;  // the scratch folder, where the programs run
  // Prepares each machine before it runs, for state no command sets yet.
  std::function<void(Machine&)> beforeRun;

 private:
  std::unique_ptr<Session> session_;
};

}  // namespace kemt::testing
