#include "gfx/primitives.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gui/mouse.h"
#include "kernel/base/machine.h"
#include "kernel/base/window_style.h"
#include "lang/operands.h"
#include "platform/bios/service_numbers.h"

namespace kemt {
namespace {

constexpr std::int32_t BANK_BYTES = 65536;

struct VesaGeometry {
  int code;
  std::uint16_t vbeMode;
  std::int16_t width, height, bankStepFactor;
};

constexpr VesaGeometry VESA_MODES[] = {
    {6401, 0x100, 640, 400, 16},  {6402, 0x101, 640, 480, 16},   {800, 0x103, 800, 600, 16},
    {1024, 0x105, 1024, 768, 16}, {1280, 0x107, 1280, 1024, 4},
};

bool onDirectScreen(const DrawingState& display, int x, int y) {
  return x >= 0 && y >= 0 && x < display.screenWidth && y < display.screenHeight;
}

// Shows the bank that holds a frame buffer offset in the video window, asking
// the video BIOS only when it is another bank than the one shown.
std::uint16_t windowOffsetOf(Machine& machine, std::int32_t offset) {
  DrawingState& display = machine.drawing;
  const std::int32_t bank = offset / BANK_BYTES;
  if (bank != display.currentBank) {
    display.currentBank = std::int16_t(bank);
    RegisterBlock registers;
    registers.ax = video_function::VESA_WINDOW_CONTROL;
    registers.bx = wordOf(video_window::SET_POSITION, video_window::WINDOW_A);
    registers.dx = std::uint16_t(bank * display.bankStepFactor);
    machine.pc.interrupt(interrupt::VIDEO_BIOS, registers);
  }
  return std::uint16_t(offset - bank * BANK_BYTES);
}

// Visits the pixels of the line between two points, both ends included: along
// the longer axis every step takes the nearest pixel of the other axis, a tie
// going to the larger coordinate, as the graphics library draws its lines.
template <typename Plot>
void forEachLinePixel(int x1, int y1, int x2, int y2, Plot plot) {
  const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
  // Pixel i along the longer axis (length > 0, rise on the other) lies at
  // floor((2 × i × rise + length) / (2 × length)) on the other axis; the
  // quotient and its remainder are carried from pixel to pixel instead of
  // dividing for each, and |rise| ≤ length keeps each carry to one.
  const auto walk = [](std::int64_t length, std::int64_t rise, auto plotAt) {
    const std::int64_t twiceLength = 2 * length;
    std::int64_t offset = 0, remainder = length;
    for (std::int64_t i = 0; i <= length; ++i) {
      plotAt(i, offset);
      remainder += 2 * rise;
      if (remainder >= twiceLength) {
        remainder -= twiceLength;
        ++offset;
      } else if (remainder < 0) {
        remainder += twiceLength;
        --offset;
      }
    }
  };
  if (dx == 0 && dy == 0) {
    plot(x1, y1);
  } else if (std::llabs(dx) >= std::llabs(dy)) {
    const std::int64_t step = dx > 0 ? 1 : -1;
    walk(dx * step, dy, [&](std::int64_t i, std::int64_t offset) {
      plot(int(x1 + i * step), int(y1 + offset));
    });
  } else {
    const std::int64_t step = dy > 0 ? 1 : -1;
    walk(dy * step, dx, [&](std::int64_t i, std::int64_t offset) {
      plot(int(x1 + offset), int(y1 + i * step));
    });
  }
}

}  // namespace

void setStandardMode(Machine& machine, int mode) {
  if (!machine.pc.setStandardMode(mode)) {
    raiseRuntimeError("the display adapter has no screen mode " + std::to_string(mode));
  }
}

void raiseNoPixels() { raiseRuntimeError("the text screen has no pixels: INITSCREEN a pixel mode first"); }

void setVesaMode(Machine& machine, int code) {
  for (const VesaGeometry& geometry : VESA_MODES) {
    if (geometry.code != code) continue;
    DrawingState& display = machine.drawing;
    display.screenWidth = geometry.width;
    display.screenHeight = geometry.height;
    display.bankStepFactor = geometry.bankStepFactor;
    display.bytesPerLine = geometry.width;
    RegisterBlock registers;
    registers.ax = video_function::SET_VESA_MODE;
    registers.bx = geometry.vbeMode;
    machine.pc.interrupt(interrupt::VIDEO_BIOS, registers);  // a mode the card lacks fails silently
  }
}

void setPixelDirect(Machine& machine, int x, int y, int colour) {
  const DrawingState& display = machine.drawing;
  if (!onDirectScreen(display, x, y)) return;
  const std::int32_t offset = std::int32_t(y) * display.bytesPerLine + x;
  machine.pc.video.writeVideoMemory(windowOffsetOf(machine, offset), std::uint8_t(colour & 0xFF));
}

void getPixel(Machine& machine, int x, int y) {
  DrawingState& display = machine.drawing;
  if (!display.fastVideo) {
    display.pixelColour = std::int16_t(machine.pc.video.readPixel(x, y));
    return;
  }
  display.bytesPerLine = display.screenWidth;
  if (!onDirectScreen(display, x, y)) {
    display.pixelColour = -1;
    return;
  }
  const std::int32_t offset = std::int32_t(y) * display.bytesPerLine + x;
  display.pixelColour = machine.pc.video.readVideoMemory(windowOffsetOf(machine, offset));
}

void setPixel(Machine& machine, int x, int y, int colour) {
  if (machine.drawing.fastVideo) {
    setPixelDirect(machine, x, y, colour);
  } else if (!machine.pc.video.plot(x, y, colour)) {
    raiseNoPixels();
  }
}

void drawWindowLine(Machine& machine, const Slot& window, int& x1, int& y1, int& x2, int& y2,
                    float colour) {
  PointerHidden pointer(machine);
  const int rounded = roundOrRaise(colour);
  if (!machine.drawing.fastVideo) {
    if (!machine.pc.video.drawLine(window.winX1 + x1, window.winY1 + y1, window.winX1 + x2,
                                   window.winY1 + y2, rounded)) {
      raiseNoPixels();
    }
    return;
  }
  // Screen coordinates. The ends are put in order as the caller's variables
  // show afterwards; the pixels are those the library would draw.
  if (x1 == x2 && y1 > y2) std::swap(y1, y2);
  if (y1 == y2 && x1 > x2) std::swap(x1, x2);
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // The screen's size is copied once: every pixel's byte store could
  // otherwise change it as far as the compiler knows.
  const int width = machine.drawing.screenWidth, height = machine.drawing.screenHeight;
  const std::int32_t bytesPerLine = machine.drawing.bytesPerLine;
  const auto byte = std::uint8_t(rounded & 0xFF);
  VideoAdapter& video = machine.pc.video;
  forEachLinePixel(x1, y1, x2, y2, [&machine, &video, width, height, bytesPerLine, byte](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    video.storeVideoMemory(windowOffsetOf(machine, std::int32_t(y) * bytesPerLine + x), byte);
  });
  video.noteFrameBufferWrite();
}

void drawLineInWindow(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2, float colour) {
  if (machine.drawing.fastVideo) {
    x1 += window.winX1;
    x2 += window.winX1;
    y1 += window.winY1;
    y2 += window.winY1;
  }
  drawWindowLine(machine, window, x1, y1, x2, y2, colour);
}

void fillWindowBox(Machine& machine, const Slot& window, int& x1, int& y1, int& x2, int& y2,
                   float colour) {
  PointerHidden pointer(machine);
  const int rounded = roundOrRaise(colour);
  if (!machine.drawing.fastVideo) {
    if (machine.winStyle == window_style::NO_LIBRARY_BOXES) return;
    if (!machine.pc.video.fillBox(window.winX1 + x1, window.winY1 + y1, window.winX1 + x2,
                                  window.winY1 + y2, rounded)) {
      raiseNoPixels();
    }
    return;
  }
  const DrawingState& display = machine.drawing;
  x1 += window.winX1;
  x2 += window.winX1;
  y1 += window.winY1;
  y2 += window.winY1;
  if (x2 > display.screenWidth - 1) x2 = display.screenWidth - 1;
  if (y2 > display.screenHeight - 1) y2 = display.screenHeight - 1;
  // Row by row, left to right, in runs that stay inside one bank; pixels
  // left of or above the screen are not written.
  const int left = std::max(x1, 0);
  for (int y = std::max(y1, 0); y <= y2; ++y) {
    std::int32_t offset = std::int32_t(y) * display.bytesPerLine + left;
    const std::int32_t end = std::int32_t(y) * display.bytesPerLine + x2 + 1;
    while (offset < end) {
      const std::int32_t bankEnd = (offset / BANK_BYTES + 1) * BANK_BYTES;
      const std::int32_t runEnd = std::min(end, bankEnd);
      machine.pc.video.fillVideoMemory(windowOffsetOf(machine, offset), std::size_t(runEnd - offset),
                                         std::uint8_t(rounded & 0xFF));
      offset = runEnd;
    }
  }
}

}  // namespace kemt
