// Drawing speed: full-screen filled boxes on the library path (mode 12) and
// on the direct path with bank switching (1280 × 1024), full-screen flood
// fills in both, and text in the bitmap font, on a machine prepared without
// running a program.
#include <benchmark/benchmark.h>

#include "gfx/font.h"
#include "gfx/primitives.h"
#include "host/session.h"

namespace {

// Hands over the session by owning pointer because callers keep a reference to the machine inside
// it, so the session must stay alive until their loop ends.
std::unique_ptr<kemt::Session> preparedSession() {
  kemt::SessionOptions options;
  options.currentDirectory = std::filesystem::path(KEMT_SOURCE_DIR) / "examples";
  auto session = std::make_unique<kemt::Session>(std::move(options));
  kemt::Machine& machine = session->machine();
  // Session::run() is not called here, so the slot is set by hand before a caller asks for
  // machine.current().
  machine.curSlot = 1;
  kemt::loadFont(machine, "fontstd.fnt", 1);
  return session;
}

void BM_FullScreenBoxMode12(benchmark::State& state) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  kemt::setStandardMode(machine, 12);
  int colour = 0;
  for (auto _ : state) {
    // Set anew in each iteration, so a call that changed its arguments could not alter the next
    // box.
    int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
    // The increment comes before the mask, so the colours run 1, 2 and so on to 15, then 0.
    kemt::fillWindowBox(machine, machine.current(), x1, y1, x2, y2, float(++colour & 15));
  }
  state.counters["boxes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FullScreenBox1280x1024(benchmark::State& state) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  machine.drawing.fastVideo = true;
  kemt::setStandardMode(machine, 12);
  kemt::setVesaMode(machine, 1280);
  int colour = 0;
  for (auto _ : state) {
    int x1 = 0, y1 = 0, x2 = 1279, y2 = 1023;
    // The mask is 255 here, so the colour goes through 256 values before it repeats.
    kemt::fillWindowBox(machine, machine.current(), x1, y1, x2, y2, float(++colour & 255));
  }
  state.counters["boxes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// FILL from the middle of a screen of one colour, in a new colour each
// time, so that every fill paints the whole screen.
void fullScreenFill(benchmark::State& state, kemt::Machine& machine, int width, int height) {
  int colour = 0;
  for (auto _ : state) {
    // Neighbouring colours differ even at the wrap from 15 to 0, so a fill does not meet its own
    // colour left by the one before.
    if (!machine.pc.video.floodFill(width / 2, height / 2, ++colour & 15)) {
      state.SkipWithError("no pixels to fill");
      // Leaves before the counter is set, so a failed run reports no pixel rate.
      return;
    }
  }
  // Counts every fill as width times height, 307200 pixels in mode 12. The conversion to double
  // comes first, so the product cannot overflow an integer.
  state.counters["pixels_per_second"] =
      benchmark::Counter(double(state.iterations()) * width * height, benchmark::Counter::kIsRate);
}

void BM_FullScreenFillMode12(benchmark::State& state) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  kemt::setStandardMode(machine, 12);
  // The size must match the mode just set, as it gives both the starting point and the pixel
  // count.
  fullScreenFill(state, machine, 640, 480);
}

void BM_FullScreenFill1280x1024(benchmark::State& state) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  machine.drawing.fastVideo = true;
  kemt::setStandardMode(machine, 12);
  kemt::setVesaMode(machine, 1280);
  fullScreenFill(state, machine, 1280, 1024);
}

void fontCharacters(benchmark::State& state, bool direct) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  if (direct) {
    machine.drawing.fastVideo = true;
    kemt::setStandardMode(machine, 12);
    kemt::setVesaMode(machine, 1024);
  } else {
    kemt::setStandardMode(machine, 12);
  }
  const std::string text = "The quick brown fox jumps over the lazy dog 0123456789";
  std::int64_t characters = 0;
  int row = 0;
  for (auto _ : state) {
    // Rows 0 to 27 give y from 0 to 432, then the 29th text starts at 0 again.
    int x = 0, y = (row++ % 28) * 16, length = 0;
    kemt::drawText(machine, machine.current(), text, x, y, 1, length);
    // Adds the length drawText reports, not text.size().
    characters += length;
  }
  state.counters["characters_per_second"] = benchmark::Counter(double(characters), benchmark::Counter::kIsRate);
}

void BM_FontLibraryPath(benchmark::State& state) { fontCharacters(state, false); }
void BM_FontDirectPath(benchmark::State& state) { fontCharacters(state, true); }

// A text of 33000 characters, the longest a program line holds, as FONT
// draws it below the screen's end and as ASCIITEXT prints it on the text
// screen of mode 12, scrolling it some 400 times.
const std::string& longText() {
  static const std::string text(33000, 'W');
  return text;
}

void BM_FontLongTextOffScreen(benchmark::State& state) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  kemt::setStandardMode(machine, 12);
  for (auto _ : state) {
    int x = 0, y = 600, length = 0;
    kemt::drawText(machine, machine.current(), longText(), x, y, 1, length);
  }
}

void BM_AsciiTextLongText(benchmark::State& state) {
  auto session = preparedSession();
  kemt::Machine& machine = session->machine();
  kemt::setStandardMode(machine, 12);
  for (auto _ : state) {
    machine.pc.video.write(longText());
    machine.pc.video.newLine();
  }
}

BENCHMARK(BM_FullScreenBoxMode12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenBox1280x1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenFillMode12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenFill1280x1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontLibraryPath);
BENCHMARK(BM_FontDirectPath);
BENCHMARK(BM_FontLongTextOffScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AsciiTextLongText)->Unit(benchmark::kMicrosecond);

}  // namespace
