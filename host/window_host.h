#pragma once
// The front end with a window: the emulated screen in an SDL window, the
// host keyboard and mouse as the PC's, real time, and optionally scripted
// events on top.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/event_script.h"
#include "platform/host_link.h"

namespace kemt {

class WindowHost final : public HostLink {
 public:
  // Opens the window; nothing, with the reason, when there is no display.
  enum class FrameStatistics { Silent, Report };

  static std::unique_ptr<WindowHost> open(const std::string& title, EventScript script,
                                          std::optional<std::int64_t> untilMicros,
                                          FrameStatistics statistics, std::string& error);
  ~WindowHost() override;

  std::int64_t service(Pc& pc) override;
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) override;
  void report(std::string_view line) override;
  bool canWaitForUser() const override { return true; }

  struct Window;

 private:
  explicit WindowHost(std::unique_ptr<Window> window);
  std::unique_ptr<Window> window_;
};

}  // namespace kemt
