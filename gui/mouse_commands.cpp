// The pointer commands: placing it, limiting it, showing it and reading the pixel under a point.
#include "gui/commands.h"

#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "kernel/base/machine.h"
#include "kernel/base/window_style.h"
#include "lang/operands.h"

namespace kemt {
namespace {

// Operands are window coordinates: with winX1 at 100, an x of 5 puts the pointer at screen column
// 105.
void commandSetMouse(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  const Slot& slot = machine.current();
  setPointerPos(machine, slot.winX1 + x, slot.winY1 + y);
}

// The limits are fixed in screen coordinates when the command runs; a window moved later does not
// take them along.
void commandMouseWin(Machine& machine, Step&) {
  const Rect range = readRectOperands(machine);
  const Slot& slot = machine.current();
  setPointerRange(machine, slot.winX1 + range.x1, slot.winY1 + range.y1, slot.winX1 + range.x2,
                  slot.winY1 + range.y2);
}

void commandShowMouse(Machine& machine, Step&) {
  showPointer(machine);
}

void commandMousePoint(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  // The third operand is kept as a line index, and the word on that line decides where the colour
  // goes.
  const std::size_t targetLine = readLineIndex(machine);
  const OperandWord target = machine.current().programText.facts(targetLine).word;
  // Hidden until the function returns, so that the pixel read is the picture's and not the
  // pointer's.
  PointerHidden pointer(machine);
  // In window style 3 no pixel is read: the colour of the last read stays.
  const Slot& slot = machine.current();
  // A point off the screen gives -1, which is passed on below like any colour.
  if (machine.winStyle != window_style::NO_LIBRARY_BOXES) getPixel(machine, slot.winX1 + x, slot.winY1 + y);
  if (target == OperandWord::SetCol) machine.drawing.currentColour = machine.drawing.pixelColour;
  if (isNumberVariable(target)) numberVariable(machine, target) = machine.drawing.pixelColour;
}

}  // namespace

constexpr CommandEntry MOUSE_ENTRIES[] = {
    {CommandId::SetMouse, commandSetMouse},
    {CommandId::MouseWin, commandMouseWin},
    {CommandId::ShowMouse, commandShowMouse},
    {CommandId::MousePoint, commandMousePoint},
};

// Being constinit, the table is ready before any dynamic initialisation runs.
constinit const CommandTable MOUSE_COMMANDS{MOUSE_ENTRIES};

}  // namespace kemt
