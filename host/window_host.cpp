#include "host/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "host/inspector_window.h"
#include "host/screen_picture.h"
#include "host/speed_steps.h"
#include "host/text_encoding.h"
#include "host/window_renderer.h"
#include "host/window_scale.h"
#include "platform/halt.h"
#include "platform/pc.h"

namespace kemt {
namespace {

constexpr std::int64_t SERVICE_INTERVAL_MICROS = 2'000;  // how often input is looked at
// The window's clock is paced: machine time moves on by a pace per command
// and meets the host's clock at the window's turns, so that a command reads
// no host clock. The window gets a turn at least every PACED_SERVICE_INTERVAL
// of host time, however slowly machine time runs (commands that each take
// long): the PC calls every PACED_SERVICE_TURNS turns, and one look at the
// host's clock says whether the turn is due.
constexpr std::uint64_t PACED_SERVICE_TURNS = 128;
constexpr std::chrono::milliseconds PACED_SERVICE_INTERVAL{2};
constexpr std::uint32_t FRAME_INTERVAL_MS = 16;          // presents at most at about 60 Hz
constexpr std::uint32_t LONGEST_SLEEP_MS = 10;
// With a sound device, a waiting window wakes this often to feed it: the
// device takes 10 ms at a time, and fed in small steps its queue stays short.
constexpr std::uint32_t SOUND_FEED_INTERVAL_MS = 2;
constexpr std::uint32_t PAUSED_LOOK_MS = 20;       // how often a paused window looks at its events
constexpr std::uint32_t SPEED_SHOWN_MS = 3'000;    // how long the title shows a new speed
constexpr PixelSize TEXT_SCREEN{640, 400};  // what the window shows first

// The pointer drawn over the picture: X outline, . inside, blank transparent.
constexpr std::array<const char*, 17> POINTER_SHAPE = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ",
    "X.....X    ", "X......X   ", "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ",
    "X.X X..X   ", "XX  X..X   ", "X    X..X  ", "     X..X  ", "      XX   ",
};

struct KeyCodes {
  SDL_Keycode key;
  std::uint8_t ascii, scan, shiftScan, controlScan, altScan;
};

// The PC's codes of the keys that do not type a character: ASCII and scan
// code plain, and the extended scan codes with Shift, Ctrl and Alt (0: as plain).
constexpr KeyCodes SPECIAL_KEYS[] = {
    {SDLK_ESCAPE, key_code::ESCAPE, 0x01, 0, 0, 0},
    {SDLK_RETURN, key_code::ENTER, 0x1C, 0, 0, 0},
    {SDLK_KP_ENTER, key_code::ENTER, 0x1C, 0, 0, 0},
    {SDLK_BACKSPACE, key_code::BACKSPACE, 0x0E, 0, 0, 0},
    {SDLK_TAB, 9, 0x0F, 0x0F, 0, 0},      {SDLK_F1, 0, 0x3B, 0x54, 0x5E, 0x68},
    {SDLK_F2, 0, 0x3C, 0x55, 0x5F, 0x69}, {SDLK_F3, 0, 0x3D, 0x56, 0x60, 0x6A},
    {SDLK_F4, 0, 0x3E, 0x57, 0x61, 0x6B}, {SDLK_F5, 0, 0x3F, 0x58, 0x62, 0x6C},
    {SDLK_F6, 0, 0x40, 0x59, 0x63, 0x6D}, {SDLK_F7, 0, 0x41, 0x5A, 0x64, 0x6E},
    {SDLK_F8, 0, 0x42, 0x5B, 0x65, 0x6F}, {SDLK_F9, 0, 0x43, 0x5C, 0x66, 0x70},
    {SDLK_F10, 0, 0x44, 0x5D, 0x67, 0x71}, {SDLK_F11, 0, 0x85, 0x87, 0x89, 0x8B},
    {SDLK_F12, 0, 0x86, 0x88, 0x8A, 0x8C}, {SDLK_UP, 0, 0x48, 0, 0x8D, 0x98},
    {SDLK_DOWN, 0, 0x50, 0, 0x91, 0xA0},  {SDLK_LEFT, 0, 0x4B, 0, 0x73, 0x9B},
    {SDLK_RIGHT, 0, 0x4D, 0, 0x74, 0x9D}, {SDLK_HOME, 0, 0x47, 0, 0x77, 0x97},
    {SDLK_END, 0, 0x4F, 0, 0x75, 0x9F},   {SDLK_PAGEUP, 0, 0x49, 0, 0x84, 0x99},
    {SDLK_PAGEDOWN, 0, 0x51, 0, 0x76, 0xA1}, {SDLK_INSERT, 0, 0x52, 0, 0x92, 0xA2},
    {SDLK_DELETE, 0, 0x53, 0, 0x93, 0xA3},
};

// Scan codes of the letters a to z on the PC keyboard.
constexpr std::uint8_t LETTER_SCANS[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::optional<KeyStroke> keyStrokeOf(const SDL_Keysym& key) {
  const bool shift = key.mod & KMOD_SHIFT;
  const bool control = key.mod & KMOD_CTRL;
  const bool alt = key.mod & KMOD_LALT;
  for (const KeyCodes& codes : SPECIAL_KEYS) {
    if (codes.key != key.sym) continue;
    std::uint8_t scan = codes.scan;
    if (alt && codes.altScan) return KeyStroke{0, codes.altScan};
    if (control && codes.controlScan) return KeyStroke{0, codes.controlScan};
    if (shift && codes.shiftScan) return KeyStroke{0, codes.shiftScan};
    if (control && codes.key == SDLK_RETURN) return KeyStroke{10, scan};
    if (control && codes.key == SDLK_BACKSPACE) return KeyStroke{127, scan};
    return KeyStroke{codes.ascii, scan};
  }
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    const int letter = key.sym - SDLK_a;
    if (alt) return KeyStroke{0, LETTER_SCANS[letter]};
    if (control && !(key.mod & KMOD_RALT)) return KeyStroke{std::uint8_t(letter + 1), LETTER_SCANS[letter]};
  }
  if (alt && key.sym >= SDLK_0 && key.sym <= SDLK_9) {
    return KeyStroke{0, std::uint8_t(key.sym == SDLK_0 ? 0x81 : 0x78 + (key.sym - SDLK_1))};
  }
  return std::nullopt;  // a character key: it arrives as text input
}

// Decodes UTF-8 text input into characters.
template <typename EachCharacter>
void forEachCharacter(const char* text, EachCharacter each) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes) {
    char32_t code = *bytes;
    int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    ++bytes;
    for (; extra > 0 && (*bytes & 0xC0) == 0x80; --extra, ++bytes) code = (code << 6) | (*bytes & 0x3F);
    each(code);
  }
}

// The part of a display that windows may take (without task bars); 0 × 0,
// which keeps the scale as it is, when the display cannot say.
PixelArea usableDisplayArea(int displayIndex) {
  SDL_Rect bounds;
  if (displayIndex < 0 || SDL_GetDisplayUsableBounds(displayIndex, &bounds) != 0) return {};
  return {{bounds.x, bounds.y}, {bounds.w, bounds.h}};
}

// The window manager's decorations around the window; none where SDL cannot tell them.
WindowBorders bordersOf(SDL_Window* window) {
  WindowBorders borders;
  if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
    return {};
  }
  return borders;
}

// The room a window's inside has on a usable area once its decorations are around it.
PixelSize roomInside(PixelArea usable, WindowBorders borders) {
  return {usable.size.width - borders.left - borders.right,
          usable.size.height - borders.top - borders.bottom};
}

}  // namespace

struct WindowHost::Window {
  std::int64_t serviceDueMicros = 0;  // machine time of the window's next turn
  std::chrono::steady_clock::time_point lastServiceTime;  // the host's time at its last turn
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  int repeatX = 1, repeatY = 1;  // whole-factor stretch that gives the PC's aspect
  std::optional<int> fixedScale;  // --scale
  bool fixedScaleRefusalTold = false;  // said once that --scale does not fit
  int preferredScale = 1;         // the scale the window opened with
  PictureScaling scaling = PictureScaling::Whole;  // how the renderer fills its output now
  PixelSize picture = TEXT_SCREEN;  // the shown frame with the PC's aspect
  std::vector<std::uint32_t> argb;
  std::uint64_t shownGeneration = UINT64_MAX;
  int shownPointerX = -1, shownPointerY = -1;
  bool shownPointerVisible = false;
  std::uint32_t lastPresentMs = 0;
  bool fullscreen = false;
  bool refitWhenResized = false;  // out of full screen: fitted again once the window manager restored it
  int screenshots = 0;
  std::uint64_t framesPresented = 0;
  std::uint32_t openedMs = SDL_GetTicks();
  FrameStatistics statistics = FrameStatistics::Silent;
  // How machine time kept to the host's, seen at the turns, for the statistics.
  std::int64_t mostAheadMicros = INT64_MIN;
  std::int64_t lastMachineMicros = 0, lastHostMicros = 0;

  std::optional<ScriptedInput> input;
  std::optional<std::int64_t> untilMicros;
  RunStop stop;

  std::string title;
  bool pausedByKey = false;           // Pause: the machine and its clock stand still
  std::uint32_t speedShownUntilMs = 0;  // the title shows the speed until then
  std::string shownSpeed;
  AudioFeed* audio = nullptr;
  std::unique_ptr<AudioDevice> device;        // none when muted or the host has no sound
  std::unique_ptr<WaveFileWriter> recording;  // while Ctrl+F6 records
  int recordingNumber = 0;
  InspectorWindow inspector;

  ~Window() {
    inspector.close();
    stopRecording();
    if (statistics == FrameStatistics::Report && device) reportSound(device->statistics());
    device.reset();
    if (statistics == FrameStatistics::Report) {
      const double seconds = double(SDL_GetTicks() - openedMs) / 1000.0;
      SDL_RendererInfo info{};
      const char* rendererName = renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "none";
      std::cerr << "kemt: " << framesPresented << " frames presented in " << seconds << " s ("
                << (seconds > 0 ? double(framesPresented) / seconds : 0.0) << " per second) by the "
                << rendererName << " renderer\n";
      std::cerr << "kemt: machine time " << double(lastMachineMicros) / 1e6 << " s after "
                << double(lastHostMicros) / 1e6 << " s of host time, at most "
                << double(mostAheadMicros) / 1000.0 << " ms ahead of it at a turn\n";
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // Says what the sound device was given: frames per second and the queue's level.
  void reportSound(const AudioQueueStatistics& sound) const {
    const double seconds = double(SDL_GetTicks() - openedMs) / 1000.0;
    const std::vector<std::uint32_t>& levels = sound.levelCountsByMillisecond;
    std::uint64_t looks = 0;
    for (const std::uint32_t count : levels) looks += count;
    std::optional<std::size_t> lowest, median;
    std::uint64_t seen = 0;
    for (std::size_t level = 0; level < levels.size(); ++level) {
      if (levels[level] == 0) continue;
      if (!lowest) lowest = level;
      seen += levels[level];
      if (!median && seen * 2 >= looks) median = level;
    }
    const auto perSecond = [seconds](std::uint64_t frames) { return seconds > 0 ? double(frames) / seconds : 0.0; };
    std::cerr << "kemt: sound: " << sound.machineFrames << " frames from the machine and " << sound.framesQueued
              << " queued on the device in " << seconds << " s (" << perSecond(sound.machineFrames) << " and "
              << perSecond(sound.framesQueued) << " per second); the queue held " << lowest.value_or(0) << " to "
              << (looks ? levels.size() - 1 : 0) << " ms (median " << median.value_or(0) << " ms) before new frames; "
              << sound.framesPadded << " frames padded, " << sound.framesCut << " cut after stalls, "
              << sound.framesLeftOut << " left out and " << sound.framesRepeated << " repeated to follow the device\n";
  }

  // The longest a waiting window sleeps before it looks again.
  std::uint32_t longestSleepMs() const { return device ? SOUND_FEED_INTERVAL_MS : LONGEST_SLEEP_MS; }

  // Keeps how far machine time ran ahead of the host's at a turn.
  void noteClock(const Pc& pc) {
    lastMachineMicros = pc.clock.nowMicros();
    lastHostMicros = pc.clock.hostMicros();
    mostAheadMicros = std::max(mostAheadMicros, lastMachineMicros - lastHostMicros);
  }

  // Ends the run when a stop is due or machine time reached --until.
  void checkEnd(const Pc& pc) const {
    stop.haltIfDue();
    if (untilMicros && pc.clock.nowMicros() >= *untilMicros) throw Halt{EndReason::Until};
  }

  // The renderer hands mouse events over in its logical coordinates already.
  void screenPixelOfLogical(int logicalX, int logicalY, int& x, int& y) const {
    x = std::clamp(logicalX / repeatX, 0, std::max(textureWidth - 1, 0));
    y = std::clamp(logicalY / repeatY, 0, std::max(textureHeight - 1, 0));
  }

  // Handles one event; true when it was input for the machine.
  bool handle(const SDL_Event& event, Pc& pc) {
    if (inspector.takes(event, window)) return false;
    switch (event.type) {
      case SDL_QUIT:
        throw Halt{EndReason::Window};
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        if (key.sym == SDLK_PRINTSCREEN) {
          saveScreenshot(pc);
          return false;
        }
        if (key.sym == SDLK_F6 && (key.mod & KMOD_CTRL)) {
          toggleRecording();
          return false;
        }
        if (key.sym == SDLK_PAUSE) {
          pausedByKey = !pausedByKey;
          showTitle();
          return false;
        }
        if ((key.sym == SDLK_F10 || key.sym == SDLK_F11 || key.sym == SDLK_F12) && (key.mod & KMOD_CTRL)) {
          changeSpeed(pc.clock, key.sym);
          return false;
        }
        if (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) {
          fullscreen = !fullscreen;
          SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          // The mode may have changed meanwhile; the window manager puts the
          // decorations back only later, so the window is fitted again then.
          if (!fullscreen) fitWindowToPicture();
          refitWhenResized = !fullscreen;
          return false;
        }
        if (const auto stroke = keyStrokeOf(key)) {
          pc.input.pressKey(*stroke);
          return true;
        }
        return false;
      }
      case SDL_TEXTINPUT: {
        const SDL_Keymod mod = SDL_GetModState();
        if ((mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & KMOD_RALT))) return false;
        std::string typed;
        forEachCharacter(event.text.text, [&](char32_t character) {
          if (const auto byte = codePage437ByteOf(character)) typed += char(*byte);
        });
        pc.input.typeText(typed);
        return !typed.empty();
      }
      case SDL_MOUSEMOTION: {
        int x, y;
        screenPixelOfLogical(event.motion.x, event.motion.y, x, y);
        pc.input.mouseOverScreenPixel(x, y);
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const std::uint16_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                                  : event.button.button == SDL_BUTTON_RIGHT ? 2
                                  : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                             : 0;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          pc.input.pressMouseButtons(bit);
        } else {
          pc.input.releaseMouseButtons(bit);
        }
        return bit != 0;
      }
      case SDL_WINDOWEVENT:
        // With the inspector open, closing this window sends no SDL_QUIT.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && event.window.windowID == SDL_GetWindowID(window)) {
          throw Halt{EndReason::Window};
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && refitWhenResized) {
          refitWhenResized = false;
          fitWindowToPicture();
        }
        shownGeneration = UINT64_MAX;  // resized or uncovered: present again
        return false;
      default:
        return false;
    }
  }

  bool pumpEvents(Pc& pc) {
    bool input = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) input = handle(event, pc) || input;
    return input;
  }

  void saveScreenshot(const Pc& pc) {
    const std::string name = "kemt-screenshot-" + std::to_string(++screenshots) + ".png";
    const std::string path = (std::filesystem::current_path() / name).string();
    std::string error;
    if (writeIndexedPng(path, shownPicture(pc.video), error)) {
      std::cerr << "kemt: screenshot saved to " << path << '\n';
    } else {
      std::cerr << "kemt: screenshot not saved: " << error << '\n';
    }
  }

  // Takes the machine's sound up to the present for the device and the recording.
  void feedAudio(Pc& pc) {
    audio->takeUntil(pc, pc.clock.nowMicros(), [this](std::span<const std::int16_t> frames) {
      if (device) device->play(frames);
      if (recording) recording->write(frames);
    });
  }

  // Starts recording into the first kemt-recording-N.wav of the current
  // folder that does not exist yet, or stops the recording that runs.
  void toggleRecording() {
    if (recording) {
      stopRecording();
      return;
    }
    std::filesystem::path path;
    std::error_code error;
    do {
      path = std::filesystem::current_path(error) /
             ("kemt-recording-" + std::to_string(++recordingNumber) + ".wav");
    } while (std::filesystem::exists(path, error));
    std::string reason;
    recording = WaveFileWriter::create(path, reason);
    if (!recording) {
      std::cerr << "kemt: cannot record to " << path.string() << ": " << reason << '\n';
      return;
    }
    std::cerr << "kemt: recording to " << path.string() << " (Ctrl+F6 stops)\n";
    showTitle();
  }

  void stopRecording() {
    if (!recording) return;
    const double seconds = double(recording->framesWritten()) / AudioMixer::RATE_HZ;
    if (recording->close()) {
      std::cerr << "kemt: recording saved to " << recording->path().string() << " (" << seconds
                << " s)\n";
    } else {
      std::cerr << "kemt: recording " << recording->path().string()
                << " not saved whole: " << recording->error() << '\n';
    }
    recording.reset();
    showTitle();
  }

  // The title with what the window is doing now: recording, paused, a speed just chosen.
  void showTitle() {
    if (!window) return;
    std::string shown = title;
    if (recording) shown += " [recording]";
    if (pausedByKey) shown += " [paused: Pause continues]";
    if (SDL_GetTicks() < speedShownUntilMs) {
      shown += " [speed " + shownSpeed + "]";
    }
    SDL_SetWindowTitle(window, shown.c_str());
  }

  // Ctrl+F11 slows the machine down a step, Ctrl+F12 speeds it up, Ctrl+F10 lets it run as fast as the host can.
  void changeSpeed(Clock& clock, SDL_Keycode key) {
    if (key == SDLK_F10) {
      clock.fixSpeed(std::nullopt);
    } else if (key == SDLK_F11) {
      clock.fixSpeed(slowerSpeed(clock.fixedSpeed(), Clock::speedOfPace(clock.pace())));
    } else {
      clock.fixSpeed(fasterSpeed(clock.fixedSpeed()));
    }
    shownSpeed = speedText(clock.fixedSpeed());
    speedShownUntilMs = SDL_GetTicks() + SPEED_SHOWN_MS;
    showTitle();
  }

  // Takes the speed off the title once it has been shown long enough.
  void refreshTitle() {
    if (speedShownUntilMs != 0 && SDL_GetTicks() >= speedShownUntilMs) {
      speedShownUntilMs = 0;
      showTitle();
    }
  }

  // At a fixed speed the machine runs ahead of the host between two turns;
  // here it waits, its window served, until the host has caught up.
  void holdToSpeed(Pc& pc) {
    if (!pc.clock.fixedSpeed()) return;
    for (;;) {
      const std::int64_t aheadMicros = pc.clock.nowMicros() - pc.clock.hostMicros();
      if (aheadMicros <= 0) return;
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::min<std::int64_t>(aheadMicros, longestSleepMs() * 1000)));
      stop.haltIfDue();
      pumpEvents(pc);
      feedAudio(pc);
      present(pc);
      if (pausedByKey || inspector.paused() || !pc.clock.fixedSpeed()) return;
    }
  }

  void followMoveRequests(Pc& pc) {
    if (const auto request = pc.mouseDriver.takeMoveRequest()) {
      int windowX = 0, windowY = 0;
      SDL_RenderLogicalToWindow(renderer, float(request->first * repeatX),
                                float(request->second * repeatY), &windowX, &windowY);
      SDL_WarpMouseInWindow(window, windowX, windowY);
    }
  }

  // Brings the inspector and the title up to date, and presents the screen when it changed and a frame is due.
  void present(const Pc& pc) {
    inspector.refreshIfDue();
    refreshTitle();
    const std::uint32_t nowMs = SDL_GetTicks();
    if (nowMs - lastPresentMs < FRAME_INTERVAL_MS) return;
    const VideoAdapter& video = pc.video;
    const MouseDriver& mouse = pc.mouseDriver;
    if (video.generation() == shownGeneration && mouse.visible() == shownPointerVisible &&
        mouse.screenX() == shownPointerX && mouse.screenY() == shownPointerY) {
      return;
    }
    lastPresentMs = nowMs;
    shownGeneration = video.generation();
    shownPointerVisible = mouse.visible();
    shownPointerX = mouse.screenX();
    shownPointerY = mouse.screenY();

    const ShownFrame frame = video.shownFrame();
    if (frame.widthPixels != textureWidth || frame.heightPixels != textureHeight) {
      if (texture) SDL_DestroyTexture(texture);
      textureWidth = frame.widthPixels;
      textureHeight = frame.heightPixels;
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  textureWidth, textureHeight);
      picture = aspectCorrected({textureWidth, textureHeight});
      repeatX = picture.width / textureWidth;
      repeatY = picture.height / textureHeight;
      SDL_RenderSetLogicalSize(renderer, picture.width, picture.height);
      if (!fullscreen) fitWindowToPicture();
    }
    std::array<std::uint32_t, 256> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const PaletteColour& colour = (*frame.palette)[i];
      colours[i] = 0xFF000000u | std::uint32_t(eightBitLevel(colour.red)) << 16 |
                   std::uint32_t(eightBitLevel(colour.green)) << 8 | eightBitLevel(colour.blue);
    }
    argb.resize(std::size_t(textureWidth) * std::size_t(textureHeight));
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = colours[frame.pixels[i]];
    if (shownPointerVisible) drawPointer(shownPointerX, shownPointerY);
    SDL_UpdateTexture(texture, nullptr, argb.data(), textureWidth * 4);
    followOutputSize();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++framesPresented;
  }

  // Keeps the whole picture in the renderer's output (the window, or the
  // display in full screen): at a whole scale with black bars where it fits
  // at least once, shrunk to fit otherwise.
  void followOutputSize() {
    PixelSize output;
    if (SDL_GetRendererOutputSize(renderer, &output.width, &output.height) != 0) return;
    const PictureScaling wanted = pictureScalingFor(output, picture);
    if (wanted == scaling) return;
    scaling = wanted;
    SDL_RenderSetIntegerScale(renderer, wanted == PictureScaling::Whole ? SDL_TRUE : SDL_FALSE);
  }

  // Sizes the window to the picture at the scale it is shown at on the display
  // the window is on, and moves it so that it lies whole, with its
  // decorations, on that display's usable part.
  void fitWindowToPicture() {
    const PixelArea usable = usableDisplayArea(SDL_GetWindowDisplayIndex(window));
    const WindowBorders borders = bordersOf(window);
    const WindowFit fit = windowFitFor(roomInside(usable, borders), picture, preferredScale, fixedScale);
    if (fit.fixedScaleRefused && !fixedScaleRefusalTold) {
      fixedScaleRefusalTold = true;
      std::cerr << "kemt: --scale " << *fixedScale << " does not fit this display (the "
                << picture.width << " x " << picture.height << " screen would take "
                << picture.width * *fixedScale << " x " << picture.height * *fixedScale
                << "); a screen that does not fit is shown at the largest scale that does\n";
    }
    SDL_SetWindowSize(window, fit.inside.width, fit.inside.height);
    if (usable.size.width <= 0 || usable.size.height <= 0) return;
    PixelPoint position;
    SDL_GetWindowPosition(window, &position.x, &position.y);
    const PixelPoint placed = placeInside(usable, borders, position, fit.inside);
    if (placed != position) SDL_SetWindowPosition(window, placed.x, placed.y);
  }

  // Keeps the windows served while the inspector or the Pause key holds
  // the machine, its clock standing still; true when input for it came.
  bool holdWhilePaused(Pc& pc) {
    const auto serveWindows = [&] {
      stop.haltIfDue();
      const bool input = pumpEvents(pc);
      present(pc);
      return input;
    };
    bool input = inspector.holdWhilePaused(pc.clock, serveWindows);
    if (!pausedByKey) return input;
    const ClockHold hold(pc.clock);
    while (pausedByKey) {
      input = serveWindows() || input;
      if (pausedByKey) SDL_WaitEventTimeout(nullptr, PAUSED_LOOK_MS);
    }
    return input;
  }

  void drawPointer(int pointerX, int pointerY) {
    for (std::size_t row = 0; row < POINTER_SHAPE.size(); ++row) {
      for (int column = 0; POINTER_SHAPE[row][column]; ++column) {
        const char cell = POINTER_SHAPE[row][column];
        const int x = pointerX + column, y = pointerY + int(row);
        if (cell == ' ' || x < 0 || y < 0 || x >= textureWidth || y >= textureHeight) continue;
        argb[std::size_t(y) * std::size_t(textureWidth) + std::size_t(x)] =
            cell == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
  }
};

WindowHost::WindowHost(std::unique_ptr<Window> window) : window_(std::move(window)) {}
WindowHost::~WindowHost() = default;

std::unique_ptr<WindowHost> WindowHost::open(const std::string& title, const WindowLayout& layout,
                                             EventScript script,
                                             std::optional<std::int64_t> untilMicros, RunStop stop,
                                             FrameStatistics statistics, AudioPlayback playback,
                                             AudioFeed& audio, std::string& error) {
  // SIGINT and SIGTERM are the session's to handle (RunStop), not turned into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  RendererProbe probe = RendererProbe::start();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto window = std::make_unique<Window>();
  // Without a display SDL falls back to drivers that show nothing; only
  // someone who asks for one by name gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no display found";
    return nullptr;
  }
  const WindowRenderer renderer = probe.answer();
  window->inspector.drawWith(renderer);
  window->input.emplace(std::move(script));
  window->untilMicros = untilMicros;
  window->stop = stop;
  window->statistics = statistics;
  window->title = title + std::string(InspectorWindow::TITLE_HINT);
  window->audio = &audio;
  window->fixedScale = layout.fixedScale;
  const PixelSize usable = usableDisplayArea(0).size;
  window->preferredScale = std::max(1, largestWholeScale(usable, TEXT_SCREEN));
  const WindowFit opening = windowFitFor(usable, TEXT_SCREEN, window->preferredScale, layout.fixedScale);
  window->fullscreen = layout.fill == ScreenFill::Fullscreen;
  window->window = SDL_CreateWindow(
      window->title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening.inside.width,
      opening.inside.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
          (window->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window->window) {
    error = SDL_GetError();
    return nullptr;
  }
  window->renderer = createWindowRenderer(window->window, renderer, VerticalSync::Wait, error);
  if (!window->renderer) return nullptr;
  SDL_RenderSetIntegerScale(window->renderer, SDL_TRUE);
  SDL_ShowCursor(SDL_DISABLE);  // the emulated driver draws its own pointer
  SDL_StartTextInput();
  if (playback == AudioPlayback::Play) {
    std::string reason;
    window->device = AudioDevice::open(reason);
    if (!window->device) std::cerr << "kemt: no sound on this host (" << reason << "); the window runs silent\n";
  }
  return std::unique_ptr<WindowHost>(new WindowHost(std::move(window)));
}

std::int64_t WindowHost::service(Pc& pc) {
  pc.serviceAtTurn(pc.turns() + PACED_SERVICE_TURNS);
  // Held mouse input goes on once the programs have seen what came before
  // it, not only at the next look at the window.
  pc.input.giveHeld();
  const auto hostNow = std::chrono::steady_clock::now();
  if (pc.clock.nowMicros() < window_->serviceDueMicros &&
      hostNow - window_->lastServiceTime < PACED_SERVICE_INTERVAL) {
    return window_->serviceDueMicros;
  }
  window_->lastServiceTime = hostNow;
  window_->serviceDueMicros = serviceTurn(pc);
  return window_->serviceDueMicros;
}

std::int64_t WindowHost::serviceTurn(Pc& pc) {
  window_->noteClock(pc);
  pc.clock.followHost(MachineActivity::Running);
  window_->checkEnd(pc);
  window_->input->deliverDue(pc);
  window_->pumpEvents(pc);
  window_->feedAudio(pc);
  window_->followMoveRequests(pc);
  window_->present(pc);
  window_->holdWhilePaused(pc);
  window_->holdToSpeed(pc);
  // A paused machine is looked at again before its next command: a single step is one command.
  return pc.clock.nowMicros() + (window_->inspector.paused() ? 0 : SERVICE_INTERVAL_MICROS);
}

std::int64_t WindowHost::idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) {
  for (;;) {
    bool input = window_->holdWhilePaused(pc);
    pc.clock.followHost(MachineActivity::Waiting, deadlineMicros);
    window_->noteClock(pc);
    window_->checkEnd(pc);
    input = pc.input.giveAllHeld() || input;
    input = window_->input->deliverDue(pc) || input;
    input = window_->pumpEvents(pc) || input;
    window_->feedAudio(pc);
    window_->followMoveRequests(pc);
      window_->present(pc);
    const std::int64_t now = pc.clock.nowMicros();
    if ((input && wake == WakeOn::InputOrDeadline) || now >= deadlineMicros) break;
    std::int64_t sleepMicros = std::min<std::int64_t>(deadlineMicros - now, window_->longestSleepMs() * 1000);
    sleepMicros = std::min(sleepMicros, window_->input->nextMicros() - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, int(std::max<std::int64_t>(sleepMicros / 1000, 1)))) {
      if (window_->handle(event, pc) && wake == WakeOn::InputOrDeadline) break;
    }
  }
  window_->lastServiceTime = std::chrono::steady_clock::now();
  window_->serviceDueMicros =
      pc.clock.nowMicros() + (window_->inspector.paused() ? 0 : SERVICE_INTERVAL_MICROS);
  return window_->serviceDueMicros;
}

void WindowHost::inspect(const Machine& machine) { window_->inspector.attach(machine); }

void WindowHost::report(std::string_view line) { std::cerr << line << '\n'; }

}  // namespace kemt
