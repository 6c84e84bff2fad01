#pragma once
// The inspector: a second window beside the machine's that shows the
// machine's state a few times per second, and pauses, single-steps and
// continues it. F12 opens and closes it; F12 and every key, text and mouse
// event of the inspector's own window are the inspector's, so programs never
// see them.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/inspector.h"
#include "host/window_renderer.h"
#include "platform/clock.h"

namespace kemt {

class InspectorWindow {
 public:
  // What the machine window's title adds so that the user finds the key.
  static constexpr std::string_view TITLE_HINT = "  (F12: inspector)";

  InspectorWindow() = default;
  InspectorWindow(const InspectorWindow&) = delete;
  InspectorWindow& operator=(const InspectorWindow&) = delete;
  ~InspectorWindow() { close(); }

  // The machine to show; until one is given, F12 opens nothing.
  void attach(const Machine& machine) { machine_ = &machine; }

  // Handles the event when it is the inspector's: F12 from any window opens
  // the inspector beside `machineWindow` or closes it; every event of the
  // inspector's own window is its own. True when the inspector took it.
  bool takes(const SDL_Event& event, SDL_Window* machineWindow);

  // The kind of renderer the inspector's window draws with, as the machine's does.
  void drawWith(WindowRenderer renderer) { rendererKind_ = renderer; }

  // Closes the window; a paused machine runs on.
  void close();

  bool paused() const { return window_ && state_ == RunState::Paused; }

  // While paused, stops the machine's clock and keeps both windows served
  // through `serviceWindows`, which returns whether input for the machine
  // came, until the user continues or grants a single step; the next call
  // then pauses again. Returns whether input for the machine came meanwhile.
  bool holdWhilePaused(Clock& clock, const std::function<bool()>& serviceWindows);

  // Draws the machine's state again when a refresh is due.
  void refreshIfDue();

 private:
  void open(SDL_Window* machineWindow);
  void handleKey(SDL_Keycode key);
  void scrollBy(int lines);
  void draw();

  const Machine* machine_ = nullptr;
  SDL_Window* window_ = nullptr;
  WindowRenderer rendererKind_ = WindowRenderer::Default;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureColumns_ = 0, textureRows_ = 0;
  std::vector<std::uint32_t> pixels_;
  RunState state_ = RunState::Running;
  bool stepGranted_ = false;
  int scrollLines_ = 0;
  int shownRows_ = 1;
  bool redrawDue_ = true;
  std::uint32_t lastDrawMs_ = 0;
  std::string shownTitle_;
};

}  // namespace kemt
