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

WindowRenderer chooseRendererForThisMachine() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return WindowRenderer::Default;
  int channel[2];
  if (pipe(channel) != 0) return WindowRenderer::Default;
  const pid_t probe = fork();
  if (probe == 0) {
    close(channel[0]);
    // What the probe's SDL and GL driver have to say was said by this process already, or will be.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    const char answer = char(probeRenderer());
    const bool told = write(channel[1], &answer, 1) == 1;
    _exit(told ? 0 : 1);  // no exit handlers: they belong to the parent
  }
  close(channel[1]);
  char answer = char(WindowRenderer::Default);
  if (probe > 0) {
    pollfd ready{channel[0], POLLIN, 0};
    const bool answered = poll(&ready, 1, PROBE_TIMEOUT_MS) == 1 && read(channel[0], &answer, 1) == 1;
    if (!answered) {
      answer = char(WindowRenderer::Default);
      kill(probe, SIGKILL);
    }
    waitpid(probe, nullptr, 0);
  }
  close(channel[0]);
  const auto choice = WindowRenderer(answer) == WindowRenderer::Software ? WindowRenderer::Software
                                                                          : WindowRenderer::Default;
  // The software renderer draws into the window's surface, which SDL would
  // otherwise back with an accelerated renderer again; a user's own setting wins.
  if (choice == WindowRenderer::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return choice;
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
