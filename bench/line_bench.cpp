// Lines per pixel: a fan of lines across the whole screen in mode 12 on the
// library path, and at 640 × 480 and 1280 × 1024 in 256 colours on the direct
// path with bank switching, each counted in pixels drawn per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "gfx/font.h"
#include "gfx/primitives.h"
#include "host/session.h"

namespace {

// Whether the lines go through the graphics library or straight to the frame buffer.
enum class Path { Library, Direct };

void fanOfLines(benchmark::State& state, Path path, int vesaCode, int width, int height) {
  kemt::SessionOptions options;
  options.currentDirectory = std::filesystem::path(KEMT_SOURCE_DIR) / "examples";
  auto session = std::make_unique<kemt::Session>(std::move(options));
  kemt::Machine& machine = session->machine();
  machine.curSlot = 1;
  kemt::setStandardMode(machine, 12);
  if (path == Path::Direct) {
    machine.drawing.fastVideo = true;
    kemt::setVesaMode(machine, vesaCode);
  }
  std::int64_t pixels = 0;
  int step = 0;
  for (auto _ : state) {
    // From the top left corner to a point that walks along the right and bottom edges.
    const int along = (step++ * 37) % (width + height);
    const int x2 = along < height ? width - 1 : width - 1 - (along - height);
    const int y2 = along < height ? along : height - 1;
    kemt::drawLineInWindow(machine, machine.current(), 0, 0, x2, y2, float(step & 15));
    pixels += std::max(x2, y2) + 1;
  }
  state.counters["pixels_per_second"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}

void BM_LinesMode12(benchmark::State& state) { fanOfLines(state, Path::Library, 0, 640, 480); }
void BM_LinesDirect640x480(benchmark::State& state) { fanOfLines(state, Path::Direct, 6402, 640, 480); }
void BM_LinesDirect1280x1024(benchmark::State& state) { fanOfLines(state, Path::Direct, 1280, 1280, 1024); }

BENCHMARK(BM_LinesMode12);
BENCHMARK(BM_LinesDirect640x480);
BENCHMARK(BM_LinesDirect1280x1024);

}  // namespace
