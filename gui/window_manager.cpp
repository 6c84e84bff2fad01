#include "gui/window_manager.h"

#include <limits>
#include <vector>

#include "gfx/primitives.h"
#include "gui/figures.h"
#include "gui/mouse.h"
#include "gui/windows.h"
#include "kernel/base/error_context.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/machine.h"
#include "kernel/base/waits.h"
#include "lang/data_cells.h"
#include "sound/clip.h"
#include "sound/wave_player.h"

namespace kemt {
namespace {

constexpr Edge LOW = Edge::Low;
constexpr int OUTLINE_LIGHT = 15;  // literal colours of the dotted drag outline
constexpr int OUTLINE_DARK = 0;

// The close box of the raised style while it is held down: the rings' light
// and shadow exchanged.
constexpr FigurePart PRESSED_CLOSE_BOX[] = {
    {{LOW, 4}, {LOW, 10}, {LOW, 10}, {LOW, 10}, ram_cell::HIGHLIGHT},
    {{LOW, 10}, {LOW, 4}, {LOW, 10}, {LOW, 10}, ram_cell::HIGHLIGHT},
    {{LOW, 4}, {LOW, 4}, {LOW, 10}, {LOW, 4}, ram_cell::SHADOW},
    {{LOW, 4}, {LOW, 4}, {LOW, 4}, {LOW, 10}, ram_cell::SHADOW},
};

// Whether a screen point has a pixel on the path in use: the text screen
// has none, and points off the screen are never read or written.
bool hasPixelAt(const Machine& machine, int x, int y) {
  if (x < 0 || y < 0) return false;
  if (machine.drawing.fastVideo) {
    return x < machine.drawing.screenWidth && y < machine.drawing.screenHeight;
  }
  const VideoAdapter& display = machine.pc.video;
  return !display.textModeShown() && x < display.widthPixels() && y < display.heightPixels();
}

void plotOnScreen(Machine& machine, int x, int y, int colour) {
  if (hasPixelAt(machine, x, y)) setPixel(machine, x, y, colour);
}

// The pixels under the drag outline: the top and bottom rows and the left
// and right columns of a rectangle, index 0 at the left or top end. It grows
// with the window, so windows of any size can be dragged; a point without a
// pixel is marked and never written back.
class OutlineStore {
 public:
  void save(Machine& machine, Rect rect) {
    rect_ = rect;
    const std::size_t width = rect.x2 >= rect.x1 ? std::size_t(rect.x2 - rect.x1 + 1) : 0;
    const std::size_t height = rect.y2 >= rect.y1 ? std::size_t(rect.y2 - rect.y1 + 1) : 0;
    top_.resize(width);
    bottom_.resize(width);
    left_.resize(height);
    right_.resize(height);
    for (std::size_t k = 0; k < width; ++k) {
      const int x = rect.x1 + int(k);
      top_[k] = colourAt(machine, x, rect.y1);
      bottom_[k] = colourAt(machine, x, rect.y2);
    }
    for (std::size_t k = 0; k < height; ++k) {
      const int y = rect.y1 + int(k);
      left_[k] = colourAt(machine, rect.x1, y);
      right_[k] = colourAt(machine, rect.x2, y);
    }
  }

  void restore(Machine& machine) const {
    for (std::size_t k = 0; k < top_.size(); ++k) {
      const int x = rect_.x1 + int(k);
      writeBack(machine, x, rect_.y1, top_[k]);
      writeBack(machine, x, rect_.y2, bottom_[k]);
    }
    for (std::size_t k = 0; k < left_.size(); ++k) {
      const int y = rect_.y1 + int(k);
      writeBack(machine, rect_.x1, y, left_[k]);
      writeBack(machine, rect_.x2, y, right_[k]);
    }
  }

 private:
  static constexpr int NO_PIXEL = std::numeric_limits<int>::min();

  static int colourAt(Machine& machine, int x, int y) {
    if (!hasPixelAt(machine, x, y)) return NO_PIXEL;
    getPixel(machine, x, y);
    return machine.drawing.pixelColour;
  }
  static void writeBack(Machine& machine, int x, int y, int colour) {
    if (colour != NO_PIXEL) setPixel(machine, x, y, colour);
  }

  Rect rect_{};
  std::vector<int> top_, bottom_, left_, right_;
};

// The outline of a dragged window: light and dark pixels in turn along each
// edge, and light corners.
void drawDottedOutline(Machine& machine, Rect rect) {
  for (int x = rect.x1; x <= rect.x2 - 1; x += 2) {
    plotOnScreen(machine, x, rect.y1, OUTLINE_LIGHT);
    plotOnScreen(machine, x, rect.y2, OUTLINE_LIGHT);
    plotOnScreen(machine, x + 1, rect.y1, OUTLINE_DARK);
    plotOnScreen(machine, x + 1, rect.y2, OUTLINE_DARK);
  }
  for (int y = rect.y1; y <= rect.y2 - 1; y += 2) {
    plotOnScreen(machine, rect.x1, y, OUTLINE_LIGHT);
    plotOnScreen(machine, rect.x2, y, OUTLINE_LIGHT);
    plotOnScreen(machine, rect.x1, y + 1, OUTLINE_DARK);
    plotOnScreen(machine, rect.x2, y + 1, OUTLINE_DARK);
  }
  plotOnScreen(machine, rect.x2, rect.y2, OUTLINE_LIGHT);
  plotOnScreen(machine, rect.x1, rect.y2, OUTLINE_LIGHT);
  plotOnScreen(machine, rect.x2, rect.y1, OUTLINE_LIGHT);
}

// A window edge as the slot table holds it; beyond 16 bits is an overflow.
std::int16_t windowEdge(int value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    raiseRuntimeError("a window edge at " + std::to_string(value) + " is outside -32768 to 32767");
  }
  return std::int16_t(value);
}

// Keys typed while the window manager holds the machine are dropped, so
// that none of them reaches a program's "QUICKINPUT" afterwards.
void dropKeys(Machine& machine) {
  while (machine.pc.keyboard.hasKey()) machine.pc.keyboard.takeKey();
  machine.lastKey.clear();
}

// Follows the mouse with a dotted outline of the window while the left
// button is held, moving the window's rectangle with it; only the outline's
// pixels are saved and restored, never the window's contents.
void dragWindow(Machine& machine, int slotNumber) {
  Slot& slot = machine.slots[std::size_t(slotNumber)];
  pollMouse(machine);
  const Rect start = slot.windowRect();
  const int grabX = machine.mouseState.mouseX, grabY = machine.mouseState.mouseY;
  hidePointer(machine);
  // The store always holds the pixels under the rectangle last outlined.
  OutlineStore store;
  store.save(machine, start);
  waitForInputWhile(machine, [&] {
    const int lastX = machine.mouseState.mouseX, lastY = machine.mouseState.mouseY;
    pollMouse(machine);
    dropKeys(machine);
    // The first pass compares with the 0, 0 that hiding the pointer left.
    if (lastX != machine.mouseState.mouseX || lastY != machine.mouseState.mouseY) {
      slot.winX1 = windowEdge(machine.mouseState.mouseX - (grabX - start.x1));
      slot.winY1 = windowEdge(machine.mouseState.mouseY - (grabY - start.y1));
      slot.winX2 = windowEdge(slot.winX1 + (start.x2 - start.x1));
      slot.winY2 = windowEdge(slot.winY1 + (start.y2 - start.y1));
      store.restore(machine);
      store.save(machine, slot.windowRect());
      drawDottedOutline(machine, slot.windowRect());
    }
    soundStep(machine);
    return isLeftButtonDown(machine);
  }, [&] { return soundStepDueMicros(machine); });
  showPointer(machine);
  machine.repairFlag = true;
}

// Looks for a pressed close box, front-most window first by the hit test,
// and closes that program: in the raised style once the button is let go.
// True when a program was closed.
bool scanCloseBoxes(Machine& machine) {
  for (int candidate = 2; candidate <= MAX_SLOTS; ++candidate) {
    const Slot& slot = machine.slots[std::size_t(candidate)];
    if (!slot.running) continue;
    pollMouse(machine);
    const bool hit = pointerHitsRect(machine, candidate, slot.winX1 + CLOSE_BOX_FIRST, slot.winY1 + CLOSE_BOX_FIRST,
                                     slot.winX1 + CLOSE_BOX_LAST, slot.winY1 + CLOSE_BOX_LAST) &&
                     !slot.windowFixed;
    if (!hit) continue;
    if (machine.winStyle == window_style::RAISED) {
      drawFigureLines(machine, slot, PRESSED_CLOSE_BOX, {0, 0, 0, 0});
      waitForInputWhile(machine, [&] {
        pollMouse(machine);
        dropKeys(machine);
        return isLeftButtonDown(machine);
      });
    }
    machine.endProgram(candidate, ProgramEnd::ClosedByUser);
    return true;
  }
  pollMouse(machine);
  return false;
}

// The mouse's part of the step: a drag or a close, else the repair pass when one is due.
void serviceMouse(Machine& machine, int lastSlot) {
  // The poll of windowManagerStep is fresh: nothing ran since. The hit
  // tests only matter with the button down.
  if (isLeftButtonDown(machine)) {
    const Slot& slot = machine.slots[std::size_t(lastSlot)];
    const bool onTitleStrip = pointerHitsRect(
        machine, lastSlot, slot.winX1 + TITLE_STRIP_LEFT, slot.winY1 + TITLE_STRIP_TOP,
        slot.winX2 - TITLE_STRIP_RIGHT_INSET, slot.winY1 + TITLE_STRIP_BOTTOM);
    if (onTitleStrip && !slot.windowFixed) {
      dragWindow(machine, lastSlot);
      return;
    }
    // Slot 1's window has no working close box, and a step of slot 1 is never followed by a scan.
    if (lastSlot > 1 && scanCloseBoxes(machine)) return;
  }
  if (machine.repairFlag) repairPass(machine);
}

}  // namespace

// Out of line: rare, and inlined it would crowd the registers of every step.
[[gnu::noinline]] void windowManagerWork(Machine& machine, int lastSlot) {
  serviceMouse(machine, lastSlot);
  // Last, so that a clip follows its window as soon as the window has moved.
  if (machine.sound.clip.active) clipStep(machine);
}

void repairPass(Machine& machine) {
  machine.errorContext.set(error_text::REPAIR);
  for (int number = 1; number <= MAX_SLOTS; ++number) {
    Slot& slot = machine.slots[std::size_t(number)];
    if (!slot.running) continue;
    slot.lineCounter = 0;
    const ProgramText& text = slot.programText;
    const std::size_t line = text.repairLine();
    if (line == ProgramText::NOT_FOUND) {
      slot.nextLine = text.lineCount();  // the search ran past the end of the text
      machine.curSlot = number;          // the fatal error screen names this program
      raiseRuntimeError("the program has no line REPAIR to redraw its window from");
    }
    slot.nextLine = line + 1;
  }
  machine.repairFlag = false;
}

}  // namespace kemt
