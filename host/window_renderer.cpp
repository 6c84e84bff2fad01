#include "host/window_renderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <utility>

namespace kemt {
namespace {

// Whether text holds word, ignoring case.
bool containsIgnoringCase(std::string_view text, std::string_view word) {
  const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// The GL_RENDERER text of the current OpenGL context of an OpenGL renderer
// SDL just made; empty for other renderers or when the driver cannot say.
std::string glRendererOf(std::string_view driverName) {
  if (!driverName.starts_with("opengl") || !SDL_GL_GetCurrentContext()) return {};
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const GLubyte* text = getString(GL_RENDERER);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// SDL's first choice of renderer, with vertical sync if asked and it has that.
SDL_Renderer* createDefaultRenderer(SDL_Window* window, VerticalSync sync) {
  if (sync == VerticalSync::Wait) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return renderer;
  }
  return SDL_CreateRenderer(window, -1, 0);
}

// How long the window waits for the probe before it takes SDL's default renderer.
constexpr int PROBE_TIMEOUT_MS = 10'000;

// Starts SDL's video, makes SDL's default renderer for a hidden window and
// decides by what it is; SDL's default when there is none.
WindowRenderer probeRenderer() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return WindowRenderer::Default;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? createDefaultRenderer(window, VerticalSync::Ignore) : nullptr;
  SDL_RendererInfo info{};
  const std::string driverName = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
  return chooseWindowRenderer(RenderDriverRequest::Default, driverName, glRendererOf(driverName));
}

}  // namespace

WindowRenderer chooseWindowRenderer(RenderDriverRequest request, std::string_view driverName,
                                    std::string_view glRenderer) {
  if (request == RenderDriverRequest::ByUser || !driverName.starts_with("opengl")) {
    return WindowRenderer::Default;
  }
  for (const std::string_view rasteriser : {"llvmpipe", "softpipe", "swrast"}) {
    if (containsIgnoringCase(glRenderer, rasteriser)) return WindowRenderer::Software;
  }
  return WindowRenderer::Default;
}

RendererProbe RendererProbe::start() {
  RendererProbe probe;
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return probe;  // the user's choice: nothing to ask
  int answer[2], release[2];
  if (pipe(answer) != 0) return probe;
  if (pipe(release) != 0) {
    close(answer[0]);
    close(answer[1]);
    return probe;
  }
  probe.child_ = fork();
  if (probe.child_ == 0) {
    close(answer[0]);
    close(release[1]);
    // What the probe's SDL and GL driver have to say, the window says itself,
    // or has no need to; the output stays the parent's.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    const char choice = char(probeRenderer());
    const bool told = write(answer[1], &choice, 1) == 1;
    // Its display connection stays open until the parent has its own: an X
    // server that loses its last client starts afresh and drops connections meanwhile.
    char ignored;
    while (read(release[0], &ignored, 1) > 0) {
    }
    _exit(told ? 0 : 1);  // no exit handlers: they belong to the parent
  }
  close(answer[1]);
  close(release[0]);
  if (probe.child_ < 0) {
    close(answer[0]);
    close(release[1]);
    return probe;
  }
  probe.answer_ = answer[0];
  probe.release_ = release[1];
  return probe;
}

RendererProbe::RendererProbe(RendererProbe&& other) noexcept
    : child_(std::exchange(other.child_, -1)),
      answer_(std::exchange(other.answer_, -1)),
      release_(std::exchange(other.release_, -1)) {}

RendererProbe::~RendererProbe() {
  if (child_ > 0) kill(child_, SIGKILL);
  finish();
}

void RendererProbe::finish() {
  if (release_ >= 0) close(release_);
  if (answer_ >= 0) close(answer_);
  if (child_ > 0) waitpid(child_, nullptr, 0);
  child_ = answer_ = release_ = -1;
}

WindowRenderer RendererProbe::answer() {
  char choice = char(WindowRenderer::Default);
  if (child_ > 0) {
    close(release_);
    release_ = -1;
    pollfd ready{answer_, POLLIN, 0};
    const bool answered = poll(&ready, 1, PROBE_TIMEOUT_MS) == 1 && read(answer_, &choice, 1) == 1;
    if (!answered) {
      choice = char(WindowRenderer::Default);
      kill(child_, SIGKILL);
    }
  }
  finish();
  if (WindowRenderer(choice) != WindowRenderer::Software) return WindowRenderer::Default;
  // The software renderer draws into the window's surface, which SDL would
  // otherwise back with an accelerated renderer again; a user's own setting wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return WindowRenderer::Software;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, WindowRenderer renderer, VerticalSync sync,
                                   std::string& error) {
  // The software renderer is made without vertical sync: SDL would wait for
  // it on this thread, and the window presents at most about 60 times a second anyway.
  SDL_Renderer* created =
      renderer == WindowRenderer::Software ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!created) created = createDefaultRenderer(window, sync);
  if (!created) error = SDL_GetError();
  return created;
}

}  // namespace kemt
