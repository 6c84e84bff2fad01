/*
 * Draws figures given as tables of lines or boxes whose coordinates hang on the edges of a
 * rectangle. Each part is resolved against the caller's rectangle, its colour is fetched from a
 * data cell, and the result goes to the drawing primitives in window coordinates. Parts are drawn
 * in table order, so where two overlap the later one stays visible.
 */
#include "gui/figures.h"

#include "gfx/primitives.h"
#include "kernel/base/machine.h"
#include "lang/data_cells.h"

namespace kemt {
namespace {

// With edges 10 and 50, {Low, 1} gives 11 and {High, -2} gives 48. Nothing is clamped, so in a
// very small rectangle the two can cross.
int resolve(FigureCoordinate coordinate, int low, int high) {
  return (coordinate.edge == Edge::Low ? low : high) + coordinate.offset;
}

}  // namespace

float frameColour(const Machine& machine, int colourCell) {
  return machine.dataCells.ramCells[std::size_t(colourCell)];
}

void drawFigureLine(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2, int colourCell) {
  drawLineInWindow(machine, window, x1, y1, x2, y2, frameColour(machine, colourCell));
}

// The coordinates are taken by value: fillWindowBox may rewrite its arguments, and here that
// changes only these copies.
void fillFigureBox(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2, int colourCell) {
  fillWindowBox(machine, window, x1, y1, x2, y2, frameColour(machine, colourCell));
}

void drawFigureLines(Machine& machine, const Slot& window, std::span<const FigurePart> parts, Rect rect) {
  for (const FigurePart& part : parts) {
    drawFigureLine(machine, window, resolve(part.x1, rect.x1, rect.x2), resolve(part.y1, rect.y1, rect.y2),
                   resolve(part.x2, rect.x1, rect.x2), resolve(part.y2, rect.y1, rect.y2),
                   part.colourCell);
  }
}

void fillFigureBoxes(Machine& machine, const Slot& window, std::span<const FigurePart> parts, Rect rect) {
  for (const FigurePart& part : parts) {
    fillFigureBox(machine, window, resolve(part.x1, rect.x1, rect.x2), resolve(part.y1, rect.y1, rect.y2),
                  resolve(part.x2, rect.x1, rect.x2), resolve(part.y2, rect.y1, rect.y2),
                  part.colourCell);
  }
}

void drawRaisedFrame(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2) {
  drawFigureLines(machine, window, RAISED_FRAME, {x1, y1, x2, y2});
}

void drawSunkenFrame(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2) {
  drawFigureLines(machine, window, SUNKEN_FRAME, {x1, y1, x2, y2});
}

}  // namespace kemt
