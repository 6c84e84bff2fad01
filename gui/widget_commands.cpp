// Boxes and sliders: raised and pressed-in boxes in the current window
// style, and vertical sliders drawn at a value or moved by the mouse.
#include "gui/commands.h"

#include <span>
#include <string_view>

#include "gui/figures.h"
#include "gui/mouse.h"
#include "gui/windows.h"
#include "kernel/base/error_context.h"
#include "kernel/base/machine.h"
#include "kernel/base/small_error.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr Edge LOW = Edge::Low;
constexpr Edge HIGH = Edge::High;

constexpr std::string_view DRAWMBOX_NOT_VERTICAL =
    " Small error 00:01: DRAWMBOX must show a vertical box! Hit any key... ";
constexpr std::string_view CHECKMBOX_NOT_VERTICAL =
    " Small error 00:02: CHECKMBOX must show a vertical box! Hit any key... ";

// The track of a slider: the hit area leaves out rows at its top and bottom,
// and the knob is a raised frame 8 rows tall, 3 pixels in from each side.
constexpr int HIT_INSET_TOP = 7;
constexpr int HIT_INSET_BOTTOM = 6;
constexpr int KNOB_INSET = 3;
constexpr int KNOB_BOTTOM = 10;

// A box as one style draws it: filled boxes first, then lines.
struct BoxLook {
  int style;
  std::span<const FigurePart> fills;
  std::span<const FigurePart> lines;
};

constexpr FigurePart WHOLE_FACE[] = {{{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FACE}};

constexpr FigurePart OUTLINE_EDGES[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {LOW, 0}, ram_cell::FRAME_DARK},
    {{LOW, 0}, {HIGH, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{LOW, 0}, {LOW, 0}, {LOW, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{HIGH, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
};

// Unlike the window frame, the raised box has its lit edge outermost.
constexpr FigurePart RAISED_BOX_EDGES[] = {
    {{LOW, 0}, {LOW, 0}, {LOW, 0}, {HIGH, -1}, ram_cell::HIGHLIGHT},
    {{LOW, 0}, {LOW, 0}, {HIGH, -1}, {LOW, 0}, ram_cell::HIGHLIGHT},
    {{LOW, 0}, {HIGH, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{HIGH, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{LOW, 1}, {HIGH, -1}, {HIGH, -1}, {HIGH, -1}, ram_cell::SHADOW},
    {{HIGH, -1}, {LOW, 1}, {HIGH, -1}, {HIGH, -1}, ram_cell::SHADOW},
};

constexpr FigurePart FLAT_RAISED_BOX[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{LOW, 1}, {LOW, 1}, {HIGH, -1}, {HIGH, -1}, ram_cell::FACE},
};

constexpr FigurePart OUTLINE_PRESSED_BOX[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, -1}, {HIGH, -1}, ram_cell::SHADOW},
    {{LOW, 1}, {LOW, 1}, {HIGH, 0}, {HIGH, 0}, ram_cell::HIGHLIGHT},
    {{LOW, 1}, {LOW, 1}, {HIGH, -1}, {HIGH, -1}, ram_cell::FACE},
};

constexpr FigurePart FLAT_PRESSED_BOX[] = {
    {{LOW, 0}, {LOW, 0}, {HIGH, 0}, {HIGH, 0}, ram_cell::FRAME_DARK},
    {{LOW, 2}, {LOW, 2}, {HIGH, -2}, {HIGH, -2}, ram_cell::FACE},
};

// The styles are tried in this order; any other style draws nothing.
constexpr BoxLook RAISED_BOX_LOOKS[] = {
    {window_style::OUTLINE_BOXES, OUTLINE_EDGES, {}},
    {window_style::RAISED, WHOLE_FACE, RAISED_BOX_EDGES},
    {window_style::FLAT, FLAT_RAISED_BOX, {}},
};

constexpr BoxLook PRESSED_BOX_LOOKS[] = {
    {window_style::OUTLINE_BOXES, OUTLINE_PRESSED_BOX, {}},
    {window_style::RAISED, WHOLE_FACE, SUNKEN_FRAME},
    {window_style::FLAT, FLAT_PRESSED_BOX, {}},
};

void drawBox(Machine& machine, std::span<const BoxLook> looks, Rect rect) {
  for (const BoxLook& look : looks) {
    if (look.style != machine.winStyle) continue;
    fillFigureBoxes(machine, machine.current(), look.fills, rect);
    drawFigureLines(machine, machine.current(), look.lines, rect);
    return;
  }
}

void commandDrwBoxStd(Machine& machine, Step&) {
  drawBox(machine, RAISED_BOX_LOOKS, readRectOperands(machine));
}

void commandDrwBoxInv(Machine& machine, Step&) {
  drawBox(machine, PRESSED_BOX_LOOKS, readRectOperands(machine));
}

// A slider may not be wider than it is tall. When it is, the small error
// is shown and the step ends at once, the command not counting as handled.
bool passesVerticalCheck(Machine& machine, Step& step, Rect slider, std::string_view message) {
  if (slider.x2 - slider.x1 <= slider.y2 - slider.y1) return true;
  smallError(machine, message);
  step.ended = true;
  return false;
}

void drawKnob(Machine& machine, Rect slider, int knobTop) {
  drawRaisedFrame(machine, machine.current(), slider.x1 + KNOB_INSET, knobTop + KNOB_INSET, slider.x2 - KNOB_INSET,
                  knobTop + KNOB_BOTTOM);
}

void commandDrawMBox(Machine& machine, Step& step) {
  const Rect slider = readRectOperands(machine);
  const float value = readOperand(machine);
  // The value is added unrounded; only the sum is rounded.
  const int knobTop = roundOrRaise(float(slider.y1) + value);
  if (!passesVerticalCheck(machine, step, slider, DRAWMBOX_NOT_VERTICAL)) return;
  fillFigureBoxes(machine, machine.current(), WHOLE_FACE, slider);
  drawSunkenFrame(machine, machine.current(), slider.x1, slider.y1, slider.x2, slider.y2);
  drawKnob(machine, slider, knobTop);
}

// Moves the knob to the pointer when the slider is clicked. It uses the
// mouse state of the last driver call, normally the window manager's poll.
void commandCheckMBox(Machine& machine, Step& step) {
  const Rect slider = readRectOperands(machine);
  const std::size_t targetLine = readLineIndex(machine);
  const OperandWord target = machine.current().programText.facts(targetLine).word;
  const Slot& slot = machine.current();
  const bool clicked =
      pointerHitsRect(machine, machine.curSlot, slot.winX1 + slider.x1, slot.winY1 + slider.y1 + HIT_INSET_TOP,
                      slot.winX1 + slider.x2, slot.winY1 + slider.y2 - HIT_INSET_BOTTOM) &&
      isLeftButtonDown(machine);
  if (clicked) {
    if (!passesVerticalCheck(machine, step, slider, CHECKMBOX_NOT_VERTICAL)) return;
    const int knobTop = machine.mouseState.mouseY - slot.winY1 - HIT_INSET_TOP;
    fillFigureBox(machine, machine.current(), slider.x1 + KNOB_INSET, slider.y1 + KNOB_INSET, slider.x2 - KNOB_INSET,
                  slider.y2 - KNOB_INSET, ram_cell::FACE);
    drawSunkenFrame(machine, machine.current(), slider.x1, slider.y1, slider.x2, slider.y2);
    drawKnob(machine, slider, knobTop);
    if (isNumberVariable(target)) numberVariable(machine, target) = float(knobTop - slider.y1);
  }
}

}  // namespace

constexpr CommandEntry WIDGET_ENTRIES[] = {
    {CommandId::DrwBoxStd, commandDrwBoxStd},
    {CommandId::DrwBoxInv, commandDrwBoxInv},
    {CommandId::DrawMBox, commandDrawMBox},
    {CommandId::CheckMBox, commandCheckMBox},
};

constinit const CommandTable WIDGET_COMMANDS{WIDGET_ENTRIES};

}  // namespace kemt
