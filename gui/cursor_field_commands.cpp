// Cursor fields and text input: rectangles of a window that react to a left
// click, the pointer's position in window coordinates, the key read in this
// step, and a line of text edited in the window until Enter.
#include "gui/commands.h"

#include <string>

#include "gfx/font.h"
#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "gui/windows.h"
#include "kernel/base/machine.h"
#include "kernel/base/waits.h"
#include "lang/data_cells.h"
#include "lang/operands.h"
#include "platform/input/keyboard.h"
#include "sound/wave_player.h"

namespace kemt {
namespace {

constexpr int LEFT_BUTTON_ALONE = 1;

// Reads a field's four window coordinates, polls the mouse and tells
// whether the pointer lies in the field, uncovered by windows of higher slots.
bool pointerInField(Machine& machine) {
  const Rect field = readRectOperands(machine);
  pollMouse(machine);
  const Slot& slot = machine.current();
  return pointerHitsRect(machine, machine.curSlot, slot.winX1 + field.x1, slot.winY1 + field.y1,
                         slot.winX1 + field.x2, slot.winY1 + field.y2);
}

// Every field hit, whichever program's, leaves its mark in cell 7.
void markFieldHit(Machine& machine) { machine.dataCells.ramCells[ram_cell::CURSOR_FIELD] = 1; }

void commandIfCrsField(Machine& machine, Step&) {
  // The left button counts whatever the other buttons do.
  if (pointerInField(machine) && isLeftButtonDown(machine)) {
    markFieldHit(machine);
  } else {
    skipToEndIf(machine);
  }
}

void commandCrsField(Machine& machine, Step&) {
  const bool inField = pointerInField(machine);
  const std::size_t label = readLineIndex(machine);
  if (inField && machine.mouseState.mouseButtons == LEFT_BUTTON_ALONE) {
    markFieldHit(machine);
    Slot& slot = machine.current();
    slot.lineCounter = 0;
    // Forward only: the label must follow the command.
    jumpToLabel(machine, label, slot.nextLine);
  }
}

void commandGetCurser(Machine& machine, Step&) {
  pollMouse(machine);
  Slot& slot = machine.current();
  slot.numbers[0] = float(machine.mouseState.mouseX - slot.winX1);
  slot.numbers[1] = float(machine.mouseState.mouseY - slot.winY1);
}

void commandQuickInput(Machine& machine, Step&) {
  machine.current().texts[0] = machine.lastKey.view();
}

// Edits a line at a window position until Enter, echoing each key in the
// bitmap font; backspace blanks the last character cell in the erase
// colour. Nothing else runs meanwhile, and the wait lets the clock and the
// window go on.
void commandInput(Machine& machine, Step&) {
  const int x = readIntegerOperand(machine);
  const int y = readIntegerOperand(machine);
  const float eraseColour = readOperand(machine);
  std::string text;
  int accepted = 0;
  int offset = 0;
  for (;;) {
    const std::string key = waitForKeyPassing(machine, [&] { return soundStepPass(machine); });
    const char code = key.front();  // an extended key starts with 0
    if (code == key_code::ENTER) break;
    if (code != key_code::BACKSPACE) {
      int penX = x + offset, penY = y, length = 0;
      drawText(machine, machine.current(), key, penX, penY, 1, length);
      offset += GLYPH_WIDTH;
      ++accepted;
      text += key;
    } else if (accepted >= 1) {
      // The text is cut by characters, so after an extended key it keeps part of that key.
      text.resize(std::min(text.size(), std::size_t(accepted - 1)));
      --accepted;
      offset -= GLYPH_WIDTH;
      int x1 = x + offset, y1 = y, x2 = x + offset + GLYPH_WIDTH, y2 = y + GLYPH_HEIGHT;
      fillWindowBox(machine, machine.current(), x1, y1, x2, y2, eraseColour);
    }
  }
  machine.current().texts[0] = std::move(text);
  showPointer(machine);
}

}  // namespace

constexpr CommandEntry CURSOR_FIELD_ENTRIES[] = {
    {CommandId::IfCrsField, commandIfCrsField},
    {CommandId::CrsField, commandCrsField},
    {CommandId::GetCurser, commandGetCurser},
    {CommandId::QuickInput, commandQuickInput},
    {CommandId::Input, commandInput},
};

constinit const CommandTable CURSOR_FIELD_COMMANDS{CURSOR_FIELD_ENTRIES};

}  // namespace kemt
