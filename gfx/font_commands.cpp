// The text commands "FONT" and "FONTVARLOC" and the font loader "LOADFONT".
#include "gfx/commands.h"

#include "gfx/font.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/file_numbers.h"
#include "kernel/base/machine.h"
#include "lang/operands.h"
#include "lang/syntax/numbers.h"

namespace kemt {
namespace {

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
  files.close(file_number::WORK);
  openOrRaise(machine.pc, file_number::WORK, "temp.tmp", FileMode::Output);
  raiseIfFailed(files.write(file_number::WORK, formatInteger(value) + " \r\n"));
  // Not written (a full disk): the old file would be read back.
  raiseIfFailed(files.close(file_number::WORK));
  openOrRaise(machine.pc, file_number::WORK, "temp.tmp", FileMode::Input);
  auto line = files.readLine(file_number::WORK);
  files.close(file_number::WORK);
  if (!line) raiseRuntimeError("temp.tmp is empty when read back");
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
  drawText(machine, machine.current(), text, x, y, 1, length);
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
  drawText(machine, machine.current(), text, x, y, 1, length);
}

void commandLoadFont(Machine& machine, Step&) {
  const std::size_t line = readLineIndex(machine);
  const std::string name = nameOperand(machine, line);
  machine.errorContext.set(error_text::LOADFONT, name);
  loadFont(machine, name, file_number::FONT);
  machine.repairFlag = true;
}

}  // namespace

constexpr CommandEntry FONT_ENTRIES[] = {
    {CommandId::Font, commandFont},
    {CommandId::FontVarLoc, commandFontVarLoc},
    {CommandId::LoadFont, commandLoadFont},
};

constinit const CommandTable FONT_COMMANDS{FONT_ENTRIES};

}  // namespace kemt
