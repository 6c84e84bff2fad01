// The picture commands. A picture file holds a header of a length the
// program gives, which is skipped or copied unread, then one palette index
// per pixel, the bottom row first and each row from the left. BITMAP and
// BITMAPTR draw such a file in window coordinates; SAVEBITMAP writes a
// window rectangle behind the header of a template file.
#include "gfx/commands.h"

#include <array>
#include <optional>
#include <vector>

#include "gfx/primitives.h"
#include "gui/mouse.h"
#include "kernel/base/error_texts.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/file_numbers.h"
#include "lang/operands.h"
#include "lang/syntax/numbers.h"
#include "lang/syntax/visible_text.h"

namespace kemt {
namespace {

constexpr std::size_t CHUNK_BYTES = 4096;

// Whether one colour of the picture is left undrawn.
enum class Transparency { None, OneColour };
// How the file is read: every byte as data, or as a text stream that the byte 26 ends.
enum class Reading { Bytes, Text };

// Reads and drops count bytes of an open file; false when it ends first.
bool skipBytes(DosFiles& files, int number, std::int64_t count) {
  std::array<std::uint8_t, CHUNK_BYTES> chunk;
  while (count > 0) {
    const std::size_t wanted = std::size_t(std::min<std::int64_t>(count, std::int64_t(chunk.size())));
    const std::size_t got = files.readBytes(number, std::span(chunk.data(), wanted));
    if (got < wanted) return false;
    count -= std::int64_t(got);
  }
  return true;
}

// The screen coordinate of a window position: the origin plus the loop
// position plus the operand's offset, in single precision, rounded to the
// nearest integer with halves to even. Nothing when it leaves the 16-bit range.
std::optional<int> screenCoordinate(int origin, int position, float offset) {
  const float value = float(origin + position) + offset - 1.0f;
  const auto rounded = roundToInteger(value);
  if (!rounded) return std::nullopt;
  return int(*rounded);
}

// BITMAP, BITMAPTR and their 'FAST variants: the pixel in picture column x
// and row y (both from 1, rows from the top) goes to window (x + L - 1,
// y + T - 1). The pixels drawn before a file runs out stay on the screen.
void drawPicture(Machine& machine, Transparency transparency, Reading reading) {
  const std::int16_t header = readIntegerOperand(machine);
  const float left = readOperand(machine);
  const float top = readOperand(machine);
  const float width = readOperand(machine);
  const float height = readOperand(machine);
  const std::size_t nameLine = readLineIndex(machine);
  const int transparent = transparency == Transparency::OneColour ? readIntegerOperand(machine) : -1;
  const std::string name = nameOperand(machine, nameLine);
  machine.errorContext.set(
      transparency == Transparency::OneColour ? error_text::BITMAPTR : error_text::BITMAP, name);

  DosFiles& files = machine.pc.files;
  openOrRaise(machine.pc, file_number::WORK, name, reading == Reading::Bytes ? FileMode::Binary : FileMode::Input);
  if (!skipBytes(files, file_number::WORK, header)) {
    raiseRuntimeError("the file ends within its header of " + std::to_string(header) + " bytes");
  }
  hidePointer(machine);
  // The height is rounded as the row loop starts, the width as the first
  // row's loop starts: a width out of range fails only when a row is drawn.
  const int rows = roundOrRaise(height);
  const int columns = rows >= 1 ? roundOrRaise(width) : 0;
  const Slot& slot = machine.current();

  // A column's screen x is the same in every row: worked out once.
  std::vector<std::optional<int>> screenX;
  screenX.reserve(std::size_t(std::max(columns, 0)));
  for (int x = 1; x <= columns; ++x) screenX.push_back(screenCoordinate(slot.winX1, x, left));
  std::vector<std::uint8_t> row(screenX.size());

  for (int y = rows; y >= 1; --y) {
    const std::size_t got = files.readBytes(file_number::WORK, row);
    const std::optional<int> screenY = screenCoordinate(slot.winY1, y, top);
    for (std::size_t x = 0; x < got; ++x) {
      const int colour = row[x];
      if (colour == transparent) continue;
      if (!screenX[x] || !screenY) raiseRuntimeError("the picture reaches beyond screen coordinate 32767");
      setPixel(machine, *screenX[x], *screenY, colour);
    }
    if (got < row.size()) raiseRuntimeError("the file ends before the picture's last row");
  }
  showPointer(machine);
  files.close(file_number::WORK);
}

void commandBitmap(Machine& machine, Step&) { drawPicture(machine, Transparency::None, Reading::Bytes); }
void commandBitmapFast(Machine& machine, Step&) { drawPicture(machine, Transparency::None, Reading::Text); }
void commandBitmapTr(Machine& machine, Step&) {
  drawPicture(machine, Transparency::OneColour, Reading::Bytes);
}
void commandBitmapTrFast(Machine& machine, Step&) {
  drawPicture(machine, Transparency::OneColour, Reading::Text);
}

// SAVEBITMAP: the template's first H bytes, then the window rectangle
// (x1, y1)-(x2, y2) from the bottom row up, each row from the left. It sets
// no error text of its own: a short template, a pixel off the screen or an
// output that cannot be written fails under the text of the command.
void commandSaveBitmap(Machine& machine, Step&) {
  const std::size_t templateLine = readLineIndex(machine);
  const std::int16_t header = readIntegerOperand(machine);
  const Rect area = readRectOperands(machine);
  const std::size_t outputLine = readLineIndex(machine);
  const ProgramText& program = machine.current().programText;
  const std::string templateName(program.line(templateLine));
  const std::string outputName = isTextVariable(program.facts(outputLine).word)
                                     ? nameOperand(machine, outputLine)
                                     : std::string(program.line(outputLine));

  DosFiles& files = machine.pc.files;
  files.close(file_number::PROGRAM);
  files.close(file_number::PICTURE_OUTPUT);
  openOrRaise(machine.pc, file_number::PROGRAM, templateName, FileMode::Binary);
  openOrRaise(machine.pc, file_number::PICTURE_OUTPUT, outputName, FileMode::Output);
  hidePointer(machine);

  std::array<std::uint8_t, CHUNK_BYTES> chunk;
  for (std::int64_t left = header; left > 0;) {
    const std::size_t wanted = std::size_t(std::min<std::int64_t>(left, std::int64_t(chunk.size())));
    const std::size_t got = files.readBytes(file_number::PROGRAM, std::span(chunk.data(), wanted));
    raiseIfFailed(
        files.write(file_number::PICTURE_OUTPUT, std::string_view(reinterpret_cast<const char*>(chunk.data()), got)));
    if (got < wanted) {
      raiseRuntimeError("the template " + visibleText(templateName) + " is shorter than the header of " +
                        std::to_string(header) + " bytes");
    }
    left -= std::int64_t(got);
  }

  const Slot& slot = machine.current();
  std::string row;
  for (int y = area.y2; y >= area.y1; --y) {
    row.clear();
    for (int x = area.x1; x <= area.x2; ++x) {
      getPixel(machine, slot.winX1 + x, slot.winY1 + y);
      const int colour = machine.drawing.pixelColour;
      if (colour < 0 || colour > 255) {
        // Off the screen: no byte value. The bytes before it are written.
        files.write(file_number::PICTURE_OUTPUT, row);
        raiseRuntimeError("the area reaches off the screen, where pixels have no colour");
      }
      row.push_back(char(colour));
    }
    raiseIfFailed(files.write(file_number::PICTURE_OUTPUT, row));
  }
  files.close(file_number::PROGRAM);
  raiseIfFailed(files.close(file_number::PICTURE_OUTPUT));
  showPointer(machine);
}

}  // namespace

constexpr CommandEntry BITMAP_ENTRIES[] = {
    {CommandId::Bitmap, commandBitmap},
    {CommandId::BitmapFast, commandBitmapFast},
    {CommandId::BitmapTr, commandBitmapTr},
    {CommandId::BitmapTrFast, commandBitmapTrFast},
    {CommandId::SaveBitmap, commandSaveBitmap},
};

constinit const CommandTable BITMAP_COMMANDS{BITMAP_ENTRIES};

}  // namespace kemt
