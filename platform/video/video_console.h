#pragma once
// The text half of a console on the video adapter: printing, line ends,
// clearing and taking back characters happen on the adapter's text screen,
// which keeps the cursor and its wrapping. Where keys come from is left to
// the machine that runs the program, which supplies waitForKey.
#include "platform/console.h"
#include "platform/video/video_adapter.h"

namespace kemt {

class VideoConsole : public Console {
 public:
  explicit VideoConsole(VideoAdapter& video) : video_(video) {}

  void write(std::string_view text) override { video_.write(text); }
  void newLine() override { video_.newLine(); }
  void clearScreen() override { video_.clearScreen(); }
  void eraseBack() override { video_.eraseBack(); }

 private:
  VideoAdapter& video_;
};

}  // namespace kemt
