#include "gfx/font.h"

#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/machine.h"
#include "lang/dispatch.h"
#include "lang/syntax/numbers.h"
#include "lang/operands.h"

namespace kemt {
namespace {

constexpr int FONT_ITEMS = 3;  // two free items, then the glyph table
constexpr int LOADFONT_FILE = 26;
constexpr int SCRATCH_FILE = 21;
constexpr char INK = 'A';
constexpr int SHADOW_COLOUR = 0;
constexpr int LIGHT_COLOUR = 15;
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

// The text of FONT and FONTVARLOC after the variable substitutions, which
// are tried in this order, each seeing the text as the earlier ones left it.
constexpr OperandWord SUBSTITUTED_WORDS[] = {OperandWord::Var5, OperandWord::Var6,
                                             OperandWord::Var7, OperandWord::Var1,
                                             OperandWord::Var2, OperandWord::Var3,
                                             OperandWord::Var4};

const char* wordText(OperandWord word) {
  static constexpr const char* NAMES[] = {"", "VAR1", "VAR2", "VAR3", "VAR4", "VAR5", "VAR6", "VAR7"};
  return NAMES[int(word)];
}

// The number text "FONTVARLOC" draws, as it comes back from the scratch file.
std::string viaScratchFile(Machine& machine, std::int16_t value) {
  DosFiles& files = machine.pc.files;
  files.close(SCRATCH_FILE);
  if (!files.open(SCRATCH_FILE, "temp.tmp", FileMode::Output) ||
      !files.write(SCRATCH_FILE, formatInteger(value) + " \r\n")) {
    raiseRuntimeError();
  }
  files.close(SCRATCH_FILE);
  if (!files.open(SCRATCH_FILE, "temp.tmp", FileMode::Input)) raiseRuntimeError();
  auto line = files.readLine(SCRATCH_FILE);
  files.close(SCRATCH_FILE);
  if (!line) raiseRuntimeError();
  return std::move(*line);
}

void commandFont(Machine& machine, Step&) {
  std::string text(readTextOperand(machine));
  int x = readIntegerOperand(machine);
  int y = readIntegerOperand(machine);
  for (const OperandWord word : SUBSTITUTED_WORDS) {
    if (text != wordText(word)) continue;
    text = isTextVariable(word) ? textVariable(machine, word) : formatNumber(numberVariable(machine, word));
  }
  int length = 0;
  drawText(machine, text, x, y, 1, length);
  machine.commandHandled = true;
}

void commandFontVarLoc(Machine& machine, Step&) {
  const std::size_t textLine = readLineIndex(machine);
  const std::size_t xLine = readLineIndex(machine);
  const std::size_t yLine = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  std::string text(program.upperLine(textLine));
  // A coordinate word that names no number variable leaves that coordinate 0.
  int x = 0, y = 0;
  if (const OperandWord word = program.facts(xLine).word; isNumberVariable(word)) {
    x = roundOrRaise(numberVariable(machine, word));
  }
  if (const OperandWord word = program.facts(yLine).word; isNumberVariable(word)) {
    y = roundOrRaise(numberVariable(machine, word));
  }
  for (const OperandWord word : SUBSTITUTED_WORDS) {
    if (text != wordText(word)) continue;
    text = isTextVariable(word) ? textVariable(machine, word)
                                : viaScratchFile(machine, roundOrRaise(numberVariable(machine, word)));
  }
  int length = 0;
  drawText(machine, text, x, y, 1, length);
  machine.commandHandled = true;
}

void commandLoadFont(Machine& machine, Step&) {
  const std::size_t line = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  const OperandWord word = program.facts(line).word;
  const std::string name =
      isTextVariable(word) ? textVariable(machine, word) : std::string(program.upperLine(line));
  machine.errorContext.set(error_text::LOADFONT, name);
  loadFont(machine, name, LOADFONT_FILE);
  machine.repairFlag = true;
  machine.commandHandled = true;
}

}  // namespace

void drawText(Machine& machine, std::string_view text, int& x, int& y, int scale, int& length) {
  const Slot& slot = machine.current();
  x += slot.winX1;
  y += slot.winY1;
  PointerHidden pointer(machine);
  length = int(text.size());
  const std::string& glyphs = machine.fontGlyphs;
  const bool light = machine.winStyle == 1;
  for (const char character : text) {
    int code = std::uint8_t(character);
    if (code < FIRST_GLYPH || code > LAST_GLYPH) code = '?';
    if (code != ' ') {
      const std::size_t first = std::size_t(code - FIRST_GLYPH) * GLYPH_CELLS;
      for (int row = 0; row < CELL_HEIGHT; ++row) {
        const int py = y + row * scale;
        for (int column = 0; column < CELL_WIDTH; ++column) {
          const std::size_t cell = first + std::size_t(row * CELL_WIDTH + column);
          if (cell >= glyphs.size()) raiseRuntimeError();  // the font ends before this glyph
          if (glyphs[cell] != INK) continue;
          const int px = x + column * scale;
          if (light) setPixel(machine, px, py, LIGHT_COLOUR);
          setPixel(machine, px + 1, py + 1, SHADOW_COLOUR);
        }
      }
    }
    x += CELL_WIDTH * scale;
  }
}

void loadFont(Machine& machine, std::string_view fileName, int fileNumber) {
  DosFiles& files = machine.pc.files;
  if (!files.open(fileNumber, fileName, FileMode::Input)) raiseRuntimeError();
  for (int item = 1; item <= FONT_ITEMS; ++item) {
    auto text = files.readItem(fileNumber);
    if (!text) raiseRuntimeError();
    if (item == FONT_ITEMS) machine.fontGlyphs = std::move(*text);
  }
  files.close(fileNumber);
}

void registerFontCommands(HandlerTable& table) {
  table[std::size_t(CommandId::Font)] = commandFont;
  table[std::size_t(CommandId::FontVarLoc)] = commandFontVarLoc;
  table[std::size_t(CommandId::LoadFont)] = commandLoadFont;
}

}  // namespace kemt
