#pragma once
// The figures windows and widgets are drawn from: lines and filled boxes
// given relative to a rectangle, in the coordinates of the window they are
// drawn in, each in the colour held by one of the frame
// cells at the moment it is drawn. Keeping the figures as tables lets the
// window, the boxes, the sliders and the window manager share one drawing
// convention.
#include <span>

#include "kernel/base/rect.h"
#include "lang/data_cells.h"

namespace kemt {

class Machine;
struct Slot;

// Which edge of the rectangle a coordinate of a figure is measured from.
enum class Edge { Low, High };  // x1 or y1; x2 or y2

struct FigureCoordinate {
  Edge edge;
  int offset;
};

struct FigurePart {
  FigureCoordinate x1, y1, x2, y2;
  int colourCell;  // the data cell whose value is the colour
};

// The colour of a frame cell as it is now.
float frameColour(const Machine& machine, int colourCell);

// A line in window coordinates: the library path receives them as they are,
// the direct path in screen coordinates with the window origin added.
void drawFigureLine(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2, int colourCell);
// A filled box in window coordinates, on both paths.
void fillFigureBox(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2, int colourCell);

// Draws each part of a figure as a line, or as a filled box, over the rectangle, in order.
void drawFigureLines(Machine& machine, const Slot& window, std::span<const FigurePart> parts, Rect rect);
void fillFigureBoxes(Machine& machine, const Slot& window, std::span<const FigurePart> parts, Rect rect);

// The 3-D frames of windows and widgets, six lines each in this order. The
// raised frame leaves the outer top and left edges alone; the sunken one
// draws all four outer edges.
inline constexpr FigurePart RAISED_FRAME[] = {
    {{Edge::Low, 1}, {Edge::Low, 1}, {Edge::Low, 1}, {Edge::High, -2}, ram_cell::HIGHLIGHT},    // inner left
    {{Edge::Low, 1}, {Edge::Low, 1}, {Edge::High, -2}, {Edge::Low, 1}, ram_cell::HIGHLIGHT},    // inner top
    {{Edge::Low, 0}, {Edge::High, 0}, {Edge::High, 0}, {Edge::High, 0}, ram_cell::FRAME_DARK},  // outer bottom
    {{Edge::High, 0}, {Edge::Low, 0}, {Edge::High, 0}, {Edge::High, 0}, ram_cell::FRAME_DARK},  // outer right
    {{Edge::Low, 1}, {Edge::High, -1}, {Edge::High, -1}, {Edge::High, -1}, ram_cell::SHADOW},   // inner bottom
    {{Edge::High, -1}, {Edge::Low, 1}, {Edge::High, -1}, {Edge::High, -1}, ram_cell::SHADOW},   // inner right
};
inline constexpr FigurePart SUNKEN_FRAME[] = {
    {{Edge::Low, 0}, {Edge::High, 0}, {Edge::High, 0}, {Edge::High, 0}, ram_cell::HIGHLIGHT},   // outer bottom
    {{Edge::High, 0}, {Edge::Low, 0}, {Edge::High, 0}, {Edge::High, 0}, ram_cell::HIGHLIGHT},   // outer right
    {{Edge::Low, 1}, {Edge::Low, 1}, {Edge::Low, 1}, {Edge::High, -1}, ram_cell::SHADOW},       // inner left
    {{Edge::Low, 1}, {Edge::Low, 1}, {Edge::High, -1}, {Edge::Low, 1}, ram_cell::SHADOW},       // inner top
    {{Edge::Low, 0}, {Edge::Low, 0}, {Edge::Low, 0}, {Edge::High, -1}, ram_cell::FRAME_DARK},   // outer left
    {{Edge::Low, 0}, {Edge::Low, 0}, {Edge::High, -1}, {Edge::Low, 0}, ram_cell::FRAME_DARK},   // outer top
};

void drawRaisedFrame(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2);
void drawSunkenFrame(Machine& machine, const Slot& window, int x1, int y1, int x2, int y2);

}  // namespace kemt
