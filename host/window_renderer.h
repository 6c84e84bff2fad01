#pragma once
// The renderer the windows draw with. A frame is one scaled copy of the
// screen's texture, which SDL's own software renderer does on the calling
// thread; an OpenGL driver that rasterises in software (Mesa's llvmpipe on a
// machine without a GPU) does the same work with a thread per core and about
// 90 MB more, so the windows keep SDL's accelerated renderer only when
// a GPU is behind it, or when the user named a render driver.
#include <sys/types.h>

#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace kemt {

// Whether the render driver is SDL's default or one the user named
// (SDL_RENDER_DRIVER or its hint).
enum class RenderDriverRequest { Default, ByUser };

enum class WindowRenderer {
  Default,   // the renderer SDL picks: a GPU's, or the user's choice
  Software,  // SDL's software renderer, which draws on the calling thread
};

// The renderer to draw with, given the one SDL picks: driverName as SDL
// names it ("opengl", "opengles2", "software", ...) and, for an OpenGL one,
// its GL_RENDERER text (empty otherwise). A driver named by the user stays;
// an OpenGL one whose GL_RENDERER names a software rasteriser (llvmpipe,
// softpipe, swrast, in any case) gives way to SDL's software renderer.
WindowRenderer chooseWindowRenderer(RenderDriverRequest request, std::string_view driverName,
                                    std::string_view glRenderer);

// Decides the windows' renderer once, by asking a child process, so that
// this process never loads a GL driver it does not draw with (the driver's
// threads and memory stay with the child, which ends). The child makes
// SDL's default renderer for a hidden window and says what it is.
class RendererProbe {
 public:
  // Starts the child, before SDL's video starts in this process. The child
  // is forked without exec: call it while this process runs a single thread.
  // Nothing is asked when the user named a render driver.
  static RendererProbe start();
  // The child's answer, once SDL's video started in this process (the
  // child keeps its display connection until then); SDL's default when the
  // user named a render driver, or when the child cannot tell within some
  // seconds. Asked once.
  WindowRenderer answer();

  RendererProbe(RendererProbe&& other) noexcept;
  RendererProbe& operator=(RendererProbe&&) = delete;
  // A child not asked is ended.
  ~RendererProbe();

 private:
  RendererProbe() = default;
  // Closes the pipes and waits for the child.
  void finish();
  pid_t child_ = -1;  // the child's process id; -1 without one
  int answer_ = -1;   // the pipe the child answers on
  int release_ = -1;  // closed when the child may close its display connection
};

// Whether presenting waits for the display's vertical sync, where the
// renderer can; the software renderer never waits.
enum class VerticalSync { Wait, Ignore };

// Creates a window's renderer of that kind, SDL's default one when the
// software renderer cannot be made; null, with SDL's reason in error, when
// none can.
SDL_Renderer* createWindowRenderer(SDL_Window* window, WindowRenderer renderer, VerticalSync sync,
                                   std::string& error);

}  // namespace kemt
