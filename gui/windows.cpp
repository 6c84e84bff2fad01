// The window commands, the window figure in each style and the hit test.
#include "gui/windows.h"

#include "gui/figures.h"
#include "kernel/base/machine.h"
#include "lang/data_cells.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr Edge LOW = Edge::Low;
constexpr Edge HIGH = Edge::High;

// The window figures, over the rectangle (0, 0)-(W, H) of the window.
constexpr FigurePart RAISED_FACE_AND_STRIP[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FACE},
    {{LOW, 13}, {LOW, 3}, {HIGH, -3}, {LOW, 11}, ram_cell::HIGHLIGHT},
};

constexpr FigurePart RAISED_TITLE_STRIPES[] = {
    {{LOW, 13}, {LOW, 3}, {HIGH, -3}, {LOW, 3}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 5}, {HIGH, -3}, {LOW, 5}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 7}, {HIGH, -3}, {LOW, 7}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 9}, {HIGH, -3}, {LOW, 9}, ram_cell::SHADOW},
    {{LOW, 13}, {LOW, 11}, {HIGH, -3}, {LOW, 11}, ram_cell::SHADOW},
};

// The recessed close box: an outer ring lit at the bottom and right, an
// inner ring lit at the top and left.
constexpr FigurePart RAISED_CLOSE_BOX[] = {
    {{LOW, 3}, {LOW, 11}, {LOW, 11}, {LOW, 11}, ram_cell::HIGHLIGHT},
    {{LOW, 11}, {LOW, 3}, {LOW, 11}, {LOW, 11}, ram_cell::HIGHLIGHT},
    {{LOW, 3}, {LOW, 3}, {LOW, 11}, {LOW, 3}, ram_cell::SHADOW},
    {{LOW, 3}, {LOW, 3}, {LOW, 3}, {LOW, 11}, ram_cell::SHADOW},
    {{LOW, 4}, {LOW, 4}, {LOW, 10}, {LOW, 4}, ram_cell::HIGHLIGHT},
    {{LOW, 4}, {LOW, 4}, {LOW, 4}, {LOW, 10}, ram_cell::HIGHLIGHT},
    {{LOW, 4}, {LOW, 10}, {LOW, 10}, {LOW, 10}, ram_cell::SHADOW},
    {{LOW, 10}, {LOW, 4}, {LOW, 10}, {LOW, 10}, ram_cell::SHADOW},
};

constexpr FigurePart FLAT_WINDOW[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{LOW, 1}, {LOW, 1}, {HIGH, -1}, {HIGH, -1}, ram_cell::FACE},
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {LOW, 10}, ram_cell::FRAME_DARK},  // title strip
    {{LOW, 1}, {LOW, 1}, {LOW, 9}, {LOW, 9}, ram_cell::CLOSE_BOX},
    {{LOW, 11}, {LOW, 1}, {HIGH, -1}, {LOW, 9}, ram_cell::TITLE_BAR},
};

// The dash in the close box, drawn in every style but the raised one.
constexpr FigurePart CLOSE_BOX_DASH[] = {
    {{LOW, 2}, {LOW, 4}, {LOW, 8}, {LOW, 5}, ram_cell::FRAME_DARK},
};

bool containsPointer(const Machine& machine, int x1, int y1, int x2, int y2) {
  const int x = machine.mouseState.mouseX, y = machine.mouseState.mouseY;
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

}  // namespace

Rect windowArea(const Slot& slot) { return {0, 0, slot.winX2 - slot.winX1, slot.winY2 - slot.winY1}; }

bool pointerHitsRect(const Machine& machine, int slot, int x1, int y1, int x2, int y2) {
  for (int above = MAX_SLOTS; above > slot; --above) {
    const Slot& slot = machine.slots[std::size_t(above)];
    if (containsPointer(machine, slot.winX1, slot.winY1, slot.winX2, slot.winY2)) return false;
  }
  return containsPointer(machine, x1, y1, x2, y2);
}

void drawWindow(Machine& machine, const Slot& slot) {
  const Rect window = windowArea(slot);
  if (machine.winStyle == window_style::RAISED) {
    fillFigureBoxes(machine, slot, RAISED_FACE_AND_STRIP, window);
    drawRaisedFrame(machine, slot, window.x1, window.y1, window.x2, window.y2);
    drawFigureLines(machine, slot, RAISED_TITLE_STRIPES, window);
    drawFigureLines(machine, slot, RAISED_CLOSE_BOX, window);
    return;
  }
  if (machine.winStyle == window_style::FLAT) fillFigureBoxes(machine, slot, FLAT_WINDOW, window);
  fillFigureBoxes(machine, slot, CLOSE_BOX_DASH, window);
}

}  // namespace kemt
