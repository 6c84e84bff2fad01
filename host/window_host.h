#pragma once
// The front end with a window: the emulated screen in an SDL window, the
// host keyboard and mouse as the PC's, the machine's sound on the host's
// sound device and in recordings (Ctrl+F6), real time, and optionally
// scripted events on top.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/audio_device.h"
#include "host/audio_feed.h"
#include "host/event_script.h"
#include "host/run_stop.h"
#include "platform/host_link.h"

namespace kemt {

class Machine;

// How the window shows the screen: its whole scale (fixed where it fits, or
// the largest that fits the display) and whether it fills the display.
enum class ScreenFill { Window, Fullscreen };
struct WindowLayout {
  std::optional<int> fixedScale;  // --scale N
  ScreenFill fill = ScreenFill::Window;
};

class WindowHost final : public HostLink {
 public:
  enum class FrameStatistics { Silent, Report };

  // Opens the window; nothing, with the reason, when there is no display.
  // The window takes the machine's sound from `audio` and plays it unless
  // muted; a host without sound leaves the window silent, which it says once.
  // It opens at the largest whole scale that fits the display for the text
  // screen, and follows every change of mode at the same scale while that
  // fits, its decorations counted, moving to lie whole on the display. The
  // whole picture always shows in the window or in full screen, with black
  // bars around it.
  // The run ends when the stop is due, waiting or paused in the inspector too.
  static std::unique_ptr<WindowHost> open(const std::string& title, const WindowLayout& layout,
                                          EventScript script,
                                          std::optional<std::int64_t> untilMicros, RunStop stop,
                                          FrameStatistics statistics, AudioPlayback playback,
                                          AudioFeed& audio, std::string& error);
  ~WindowHost() override;

  std::int64_t service(Pc& pc) override;
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) override;
  void report(std::string_view line) override;
  bool endsRunWithoutInput(const Pc&) const override { return false; }
  bool canWaitForUser() const override { return true; }
  // The machine that the inspector (F12) shows and pauses.
  void inspect(const Machine& machine);

  struct Window;

 private:
  explicit WindowHost(std::unique_ptr<Window> window);
  // The window's turn while the machine runs: input, sound, the picture.
  std::int64_t serviceTurn(Pc& pc);
  std::unique_ptr<Window> window_;
};

}  // namespace kemt
