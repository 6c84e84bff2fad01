/*
 * Shows the inspector's lines in an SDL window of their own and lets its keys pause, step and
 * resume the machine. takes() sorts out the events meant for it: F12 opens and closes the window,
 * and keys and the wheel change state_, stepGranted_ and scrollLines_ and mark a redraw as due.
 * refreshIfDue() turns that mark, or the passing of time, into a draw(), which renders the text
 * into pixels_ and copies them through a streaming texture. holdWhilePaused() keeps its caller
 * waiting until a step, a resume or the closing of the window lets it go.
 */
#include "host/inspector_window.h"

#include <algorithm>

#include "platform/video/charsets.h"

namespace kemt {
namespace {

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 16;
constexpr int START_ROWS = 48;
constexpr int WINDOW_GAP_PIXELS = 8;
constexpr std::uint32_t REFRESH_INTERVAL_MS = 250;
constexpr int LONGEST_HOLD_WAIT_MS = 20;  // how long a paused machine sleeps between looks at its windows
constexpr int WHEEL_LINES = 3;

// Colours are 0xAARRGGBB, as the texture's ARGB8888 format wants them, with full alpha.
constexpr std::uint32_t BACKGROUND = 0xFF000040u;
constexpr std::uint32_t HEADING_BACKGROUND = 0xFF004060u;
constexpr std::uint32_t TEXT_COLOUR = 0xFFC0C0C0u;
constexpr std::uint32_t HEADING_COLOUR = 0xFFFFFF60u;

// The window an event happened in; 0 for events of no window.
std::uint32_t windowIdOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_TEXTEDITING:
      return event.edit.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    default:
      return 0;
  }
}

}  // namespace

// True means the event was for the inspector, even when it had no effect there. F12 is taken
// whichever window has the focus, its release included.
bool InspectorWindow::takes(const SDL_Event& event, SDL_Window* machineWindow) {
  if (!machine_) return false;
  // Ctrl+F12 is the machine window's key for a faster speed.
  if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_F12 &&
      !(event.key.keysym.mod & KMOD_CTRL)) {
    // Key repeat is ignored, or holding F12 down would open and close the window over and over.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
      if (window_) {
        close();
      } else {
        open(machineWindow);
      }
    }
    return true;
  }
  if (!window_ || windowIdOf(event) != SDL_GetWindowID(window_)) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
      handleKey(event.key.keysym.sym);
      break;
    case SDL_MOUSEWHEEL:
      // SDL counts a turn away from the user as positive, so one notch that way is -3 lines,
      // towards the top of the text.
      scrollBy(-event.wheel.y * WHEEL_LINES);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        close();
      } else if (event.window.event == SDL_WINDOWEVENT_ENTER) {
        SDL_ShowCursor(SDL_ENABLE);  // the machine window hides the host's pointer, this one shows it
      } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        SDL_ShowCursor(SDL_DISABLE);
      } else {
        redrawDue_ = true;
      }
      break;
    default:
      break;
  }
  return true;
}

void InspectorWindow::open(SDL_Window* machineWindow) {
  const int width = int(INSPECTOR_COLUMNS) * GLYPH_WIDTH, height = START_ROWS * GLYPH_HEIGHT;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect bounds;
  if (machineWindow && SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(machineWindow), &bounds) == 0) {
    int machineX, machineY, machineWidth, machineHeight;
    SDL_GetWindowPosition(machineWindow, &machineX, &machineY);
    SDL_GetWindowSize(machineWindow, &machineWidth, &machineHeight);
    // Beside the machine's window where the display has room, else at the display's right edge.
    x = std::min(machineX + machineWidth + WINDOW_GAP_PIXELS, bounds.x + bounds.w - width);
    // On a display narrower than the window the left edge wins, so that the start of the lines
    // stays in view.
    x = std::max(x, bounds.x);
    // The inner max() keeps the upper bound from falling below the lower one on a display too low
    // for the window, which std::clamp() does not allow.
    y = std::clamp(machineY, bounds.y, std::max(bounds.y, bounds.y + bounds.h - height));
  }
  window_ = SDL_CreateWindow("KEMT inspector", x, y, width, height, SDL_WINDOW_RESIZABLE);
  std::string error = window_ ? "" : SDL_GetError();
  if (window_) renderer_ = createWindowRenderer(window_, rendererKind_, VerticalSync::Ignore, error);
  // A renderer is only made for a window that exists, so this one test covers both failures;
  // close() copes with whichever parts are there.
  if (!renderer_) {
    SDL_Log("kemt: the inspector cannot open: %s", error.c_str());
    close();
    return;
  }
  state_ = RunState::Running;
  stepGranted_ = false;
  scrollLines_ = 0;
  shownTitle_.clear();
  draw();
}

// Frees the texture before its renderer and the renderer before its window. Setting the state back
// to Running also ends a hold in progress, since without a window no key could resume the machine.
void InspectorWindow::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_ShowCursor(SDL_DISABLE);  // as the machine window wants it
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // Zero matches no real size, so the first draw() after reopening makes a new texture.
  textureColumns_ = textureRows_ = 0;
  state_ = RunState::Running;
}

void InspectorWindow::handleKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_p:
      state_ = RunState::Paused;
      break;
    case SDLK_s:
      // A running machine stops at its next command; a paused one runs to it.
      if (state_ == RunState::Paused) stepGranted_ = true;
      state_ = RunState::Paused;
      break;
    case SDLK_c:
      state_ = RunState::Running;
      break;
    case SDLK_ESCAPE:
      close();
      return;
    case SDLK_UP:
      scrollBy(-1);
      return;
    case SDLK_DOWN:
      scrollBy(1);
      return;
    case SDLK_PAGEUP:
      scrollBy(-shownRows_);
      return;
    case SDLK_PAGEDOWN:
      scrollBy(shownRows_);
      return;
    case SDLK_HOME:
      scrollBy(-scrollLines_);
      return;
    default:
      return;
  }
  redrawDue_ = true;
}

void InspectorWindow::scrollBy(int lines) {
  // Only the top is bounded here, because the number of lines is not known until the text is
  // built.
  scrollLines_ = std::max(0, scrollLines_ + lines);  // draw() keeps it within the text
  redrawDue_ = true;
}

// Nothing else in the loop changes the state, so serviceWindows() has to bring the window's events
// to takes() for the wait to end. Returns whether any of its calls reported input.
bool InspectorWindow::holdWhilePaused(Clock& clock, const std::function<bool()>& serviceWindows) {
  if (!paused()) return false;
  const ClockHold hold(clock);
  draw();  // the state where the machine stopped
  bool input = false;
  while (paused() && !stepGranted_) {
    // serviceWindows() stands first so that it still runs after input has become true; the other
    // way round, || would skip it.
    input = serviceWindows() || input;
    refreshIfDue();
    // Tested again so that a key just handled ends the hold without another wait. The null event
    // leaves what arrives in the queue for serviceWindows().
    if (paused() && !stepGranted_) SDL_WaitEventTimeout(nullptr, LONGEST_HOLD_WAIT_MS);
  }
  // The step is used up but state_ stays Paused, so the next call holds the machine again.
  stepGranted_ = false;
  return input;
}

void InspectorWindow::refreshIfDue() {
  if (!window_) return;
  if (!redrawDue_ && SDL_GetTicks() - lastDrawMs_ < REFRESH_INTERVAL_MS) return;
  draw();
}

void InspectorWindow::draw() {
  if (!window_ || !machine_) return;
  lastDrawMs_ = SDL_GetTicks();
  redrawDue_ = false;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // Only whole characters are drawn: 805 pixels across give 100 columns. At least one of each
  // keeps the texture from having no size in a tiny window.
  const int columns = std::max(1, width / GLYPH_WIDTH), rows = std::max(1, height / GLYPH_HEIGHT);
  shownRows_ = rows;
  if (columns != textureColumns_ || rows != textureRows_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 columns * GLYPH_WIDTH, rows * GLYPH_HEIGHT);
    textureColumns_ = columns;
    textureRows_ = rows;
  }
  const std::vector<std::string> lines = inspectorLines(*machine_, state_);
  // With 60 lines and 48 rows the furthest scroll is 12; a text that fits goes back to 0.
  scrollLines_ = std::clamp(scrollLines_, 0, std::max(0, int(lines.size()) - rows));

  const std::size_t pixelWidth = std::size_t(columns) * GLYPH_WIDTH;
  pixels_.assign(pixelWidth * std::size_t(rows) * GLYPH_HEIGHT, BACKGROUND);
  for (int row = 0; row < rows && std::size_t(scrollLines_ + row) < lines.size(); ++row) {
    const std::string& line = lines[std::size_t(scrollLines_ + row)];
    const bool heading = !line.empty() && line.front() != ' ';
    const std::uint32_t ink = heading ? HEADING_COLOUR : TEXT_COLOUR;
    std::uint32_t* rowPixels = pixels_.data() + std::size_t(row) * GLYPH_HEIGHT * pixelWidth;
    if (heading) std::fill(rowPixels, rowPixels + GLYPH_HEIGHT * pixelWidth, HEADING_BACKGROUND);
    for (int column = 0; column < columns && std::size_t(column) < line.size(); ++column) {
      // Bytes from 0x80 up are characters of the set too, and would be negative indexes without
      // the cast where char is signed.
      const std::uint8_t* glyph = pc::CHARSET_8X16[std::uint8_t(line[std::size_t(column)])];
      for (int glyphRow = 0; glyphRow < GLYPH_HEIGHT; ++glyphRow) {
        std::uint32_t* target = rowPixels + std::size_t(glyphRow) * pixelWidth + std::size_t(column) * GLYPH_WIDTH;
        for (int bit = 0; bit < GLYPH_WIDTH; ++bit) {
          // The top bit is the leftmost pixel: a glyph row of 0xC0 inks the first two.
          if (glyph[glyphRow] & (0x80 >> bit)) target[bit] = ink;
        }
      }
    }
  }
  // The pitch is in bytes, four to a pixel: 3200 for 100 columns.
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), int(pixelWidth * 4));
  // The same colour as BACKGROUND, for the strip at the right and bottom that whole characters
  // leave uncovered.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0x40, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{0, 0, columns * GLYPH_WIDTH, rows * GLYPH_HEIGHT};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);

  const std::string title = std::string("KEMT inspector - ") +
                            (state_ == RunState::Paused ? "paused" : "running") + " - " +
                            machineTimeText(*machine_);
  if (title != shownTitle_) {
    SDL_SetWindowTitle(window_, title.c_str());
    shownTitle_ = title;
  }
}

}  // namespace kemt
