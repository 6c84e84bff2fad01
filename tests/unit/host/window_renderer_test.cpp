/*
 * Checks the choice between the default renderer and SDL's software renderer, made from who asked
 * for the driver, the driver's name and the renderer text OpenGL reports. Software is expected
 * only when the user named no driver, the driver is an OpenGL one and the text names a software
 * rasteriser.
 */
#include "host/window_renderer.h"

#include <gtest/gtest.h>

namespace kemt {
namespace {

TEST(WindowRenderer, ASoftwareRasteriserBehindOpenGlGivesWayToSdlsSoftwareRenderer) {
  struct Case {
    RenderDriverRequest request;
    const char* driverName;
    const char* glRenderer;
    WindowRenderer expected;
  };
  using enum RenderDriverRequest;
  // LLVM in the text is not enough to go by: the Radeon row holds it too and keeps the default
  // renderer. The names that count here are llvmpipe, softpipe and swrast.
  const Case cases[] = {
      {Default, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", WindowRenderer::Software},
      {Default, "opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", WindowRenderer::Software},
      {Default, "opengl", "softpipe", WindowRenderer::Software},
      {Default, "opengl", "Mesa SWRAST", WindowRenderer::Software},  // any case
      {Default, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", WindowRenderer::Default},
      {Default, "opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", WindowRenderer::Default},
      {Default, "opengl", "", WindowRenderer::Default},  // the driver did not say
      {Default, "direct3d11", "llvmpipe", WindowRenderer::Default},  // not OpenGL: no GL_RENDERER to go by
      {Default, "software", "", WindowRenderer::Default},
      {ByUser, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", WindowRenderer::Default},  // the user's choice stands
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseWindowRenderer(c.request, c.driverName, c.glRenderer), c.expected)
        << c.driverName << " / " << c.glRenderer << (c.request == ByUser ? " named by the user" : "");
  }
}

}  // namespace
}  // namespace kemt
