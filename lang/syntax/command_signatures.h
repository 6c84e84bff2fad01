#pragma once
// What each command reads after its keyword line and where execution goes
// on after it: the operand lines in order, each with the kind of value it
// stands for, and the command's flow. The handlers read their operands in
// this order; the checker and the trace judge programs by this table.
#include <array>
#include <cstdint>
#include <span>

#include "lang/syntax/keywords.h"

namespace kemt {

enum class OperandKind : std::uint8_t {
  Number,        // VAR1 to VAR4, SETCOL or a number
  Integer,       // the same, rounded to a 16-bit integer
  CellIndex,     // an integer 0 to 1000: a data cell
  Port,          // a number 0 to 65535: an I/O port
  Value,         // VAR1 to VAR4 or a number; SETCOL here reads as a number, 0
  Text,          // any line
  Label,         // a line searched for as a label
  NumberTarget,  // VAR1 to VAR4 receive the result; any other line drops it
  ColourTarget,  // VAR1 to VAR4 or SETCOL receive the result
  TextTarget,    // VAR5 to VAR7 receive the result
  AnyTarget,     // any variable receives the result
  CompareRight,  // IF=THEN's right side: compared as text, and rounded as a number too
  MusicText,     // a music string, played as written
  // Integers, as Integer, of which only some values are meaningful:
  Colour,        // a palette index, 0 to 255 in the modes with the most colours
  ScreenMode,    // a screen mode: 0 to 4, or 7 and above
  PaletteLevel,  // a palette colour component, 0 to 63
  PaletteEntry,  // a palette entry, 0 to 255 in the modes with the most colours
  WindowStyle,   // a window style, 1 to 4
  Duration,      // a tone's length in clock ticks, 0 or more
  TextPlace,     // a text row or column, counted from 1
};

// Where execution goes on after a command.
enum class CommandFlow : std::uint8_t {
  Next,         // the line after its operands
  Goto,         // the line after its label, searched from the top
  SkipToEndIf,  // the next line, or after the next ENDIF when the condition fails
  FieldJump,    // the next line, or after its label, searched forward from the label line
  KeyTable,     // after a label searched forward from the table, or after ENDKEYWAIT
  Stops,        // nowhere: the program or the interpreter ends
};

// How the operand lines are laid out.
enum class OperandLayout : std::uint8_t {
  Fixed,          // the listed operands, always
  VariableValue,  // VARIS: a variable's name, then a value of its kind; no value for any other name
  KeyPairs,       // KEYWAIT: key and label lines up to a line ENDKEYWAIT
};

constexpr std::size_t MAX_OPERANDS = 7;

struct CommandSignature {
  CommandFlow flow = CommandFlow::Next;
  OperandLayout layout = OperandLayout::Fixed;
  std::uint8_t operandCount = 0;
  std::array<OperandKind, MAX_OPERANDS> operandKinds{};

  std::span<const OperandKind> operands() const { return {operandKinds.data(), operandCount}; }
};

// The signature of a command; an unknown line reads no operands.
const CommandSignature& signatureOf(CommandId id);

}  // namespace kemt
