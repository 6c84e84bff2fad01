#include "host/window_renderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>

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

std::optional<WindowRenderer> chooseRendererForThisMachine(std::string& error) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return WindowRenderer::Default;
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = probe ? createDefaultRenderer(probe, VerticalSync::Ignore) : nullptr;
  SDL_RendererInfo info{};
  const std::string driverName = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "";
  const WindowRenderer choice =
      chooseWindowRenderer(RenderDriverRequest::Default, driverName, glRendererOf(driverName));
  if (renderer) SDL_DestroyRenderer(renderer);
  if (probe) SDL_DestroyWindow(probe);
  if (choice == WindowRenderer::Default) return choice;
  // The software renderer draws into the window's surface, which SDL would
  // otherwise back with an accelerated renderer again; a user's own setting wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The GL driver's threads end when its display connection closes.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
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
