#pragma once
// Records a run while it runs: sits between the PC and its front end, and
// after each turn the front end was given writes down what changed for the
// machine in that turn: the clock's jump and pace, the keys and the mouse
// state that came in, and a halt. Together with the header (everything the
// machine started with) the file is all a replay needs.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/recording_format.h"
#include "platform/host_link.h"
#include "platform/input/outside_input.h"

namespace kemt {

class SessionRecorder final : public HostLink, private InputWatcher {
 public:
  // Writes the header to the file; nothing, with the reason, when the file
  // cannot be written.
  static std::unique_ptr<SessionRecorder> create(const std::filesystem::path& file,
                                                 const RecordingHeader& header, std::string& error);

  // Passes every turn on to `frontEnd` and watches the PC's outside input;
  // before the PC's first turn. The PC goes before the recorder.
  void attach(Pc& pc, HostLink& frontEnd);

  std::int64_t service(Pc& pc) override;
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) override;
  void report(std::string_view line) override { frontEnd_->report(line); }
  bool canWaitForUser() const override { return frontEnd_->canWaitForUser(); }
  bool endsRunWithoutInput(const Pc& pc) const override { return frontEnd_->endsRunWithoutInput(pc); }

  // Writes the end of the run and closes the file; false, after saying so on
  // the terminal, when the file was not written whole.
  bool finish(Pc& pc, EndReason reason);

 private:
  SessionRecorder(std::ofstream file, std::filesystem::path path);

  // Runs one turn of the front end and writes what it changed, a halt too.
  template <typename Turn>
  std::int64_t recordTurn(Pc& pc, Turn turn);
  void writeChanges(const Pc& pc, std::uint64_t turn, std::int64_t micros, std::uint64_t pace,
                    std::uint16_t buttons);
  void write(const RecordedEvent& event);

  void keyPressed(KeyStroke key) override { keys_.push_back(key); }
  void mouseMoved(int driverX, int driverY) override {
    moved_ = true;
    mouseX_ = driverX;
    mouseY_ = driverY;
  }

  std::ofstream file_;
  std::filesystem::path path_;
  HostLink* frontEnd_ = nullptr;
  std::string pending_;  // lines of the turn, written together
  std::uint64_t lastTurn_ = 0;
  bool finished_ = false;
  // What came in during the turn.
  std::vector<KeyStroke> keys_;
  bool moved_ = false;
  int mouseX_ = 0, mouseY_ = 0;
};

}  // namespace kemt
