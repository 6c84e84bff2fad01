#include "lang/syntax/command_signatures.h"

#include <initializer_list>

namespace kemt {
namespace {

// One row of the list below, filled by plain braces. It differs from CommandSignature in that the
// operands are written as a list of free length, with the count worked out on copying.
struct SignatureEntry {
  CommandId id;
  CommandFlow flow;
  // For the layouts other than Fixed the operand list is not the whole story: VARIS lists its name
  // line but not the value line that may follow, and KEYWAIT lists nothing although it reads pairs
  // up to ENDKEYWAIT. Code that steps over operands has to look at the layout before it relies on
  // the count.
  OperandLayout layout;
  // The list only refers to its elements. They last as long as the table because each row is an
  // aggregate initialised in place; a constructor taking the list as a parameter would leave it
  // pointing at elements that are gone.
  std::initializer_list<OperandKind> operands;
};

using enum OperandKind;
// Short names for the commonest flow and layout, so that the rows with another value stand out.
constexpr auto NEXT = CommandFlow::Next;
constexpr auto FIXED = OperandLayout::Fixed;

// Every command with the operand lines its handler reads, in order.
const SignatureEntry SIGNATURES[] = {
    {CommandId::Goto, CommandFlow::Goto, FIXED, {Label}},
    {CommandId::IfCrsField, CommandFlow::SkipToEndIf, FIXED, {Integer, Integer, Integer, Integer}},
    {CommandId::Line, NEXT, FIXED, {Integer, Integer, Integer, Integer, Colour}},
    {CommandId::LineBf, NEXT, FIXED, {Integer, Integer, Integer, Integer, Colour}},
    {CommandId::GetCurser, NEXT, FIXED, {}},
    {CommandId::VarIs, NEXT, OperandLayout::VariableValue, {AnyTarget}},
    {CommandId::Calc, NEXT, FIXED, {Value, Text, Value}},
    {CommandId::Pset, NEXT, FIXED, {Integer, Integer, Colour}},
    {CommandId::Fill, NEXT, FIXED, {Integer, Integer, Colour}},
    {CommandId::CrsField, CommandFlow::FieldJump, FIXED, {Integer, Integer, Integer, Integer, Label}},
    {CommandId::QuickInput, NEXT, FIXED, {}},
    {CommandId::CheckMBox, NEXT, FIXED, {Integer, Integer, Integer, Integer, NumberTarget}},
    {CommandId::End, CommandFlow::Stops, FIXED, {}},
    {CommandId::MousePoint, NEXT, FIXED, {Integer, Integer, ColourTarget}},
    {CommandId::ToStrRam, NEXT, FIXED, {CellIndex, Text}},
    {CommandId::FromStrRam, NEXT, FIXED, {CellIndex, Text}},
    {CommandId::Sound, NEXT, FIXED, {Integer, Duration}},
    {CommandId::ToRam, NEXT, FIXED, {CellIndex, Number}},
    {CommandId::FromRam, NEXT, FIXED, {CellIndex, NumberTarget}},
    {CommandId::SetMouse, NEXT, FIXED, {Integer, Integer}},
    {CommandId::MouseWin, NEXT, FIXED, {Integer, Integer, Integer, Integer}},
    {CommandId::SetCol, NEXT, FIXED, {Colour}},
    {CommandId::ShowMouse, NEXT, FIXED, {}},
    {CommandId::Delay, NEXT, FIXED, {Number}},
    {CommandId::ShowLogo, NEXT, FIXED, {}},
    {CommandId::Win, NEXT, FIXED, {Integer, Integer, Integer, Integer}},
    {CommandId::ReWin, NEXT, FIXED, {}},
    {CommandId::Play, NEXT, FIXED, {MusicText}},
    {CommandId::WavePlay, NEXT, FIXED, {Text}},
    {CommandId::StopWave, NEXT, FIXED, {}},
    {CommandId::AsciiText, NEXT, FIXED, {Text}},
    {CommandId::Locate, NEXT, FIXED, {Text, TextPlace, TextPlace}},
    {CommandId::Font, NEXT, FIXED, {Text, Integer, Integer}},
    {CommandId::FontVarLoc, NEXT, FIXED, {Text, NumberTarget, NumberTarget}},
    {CommandId::KexExec, NEXT, FIXED, {Text}},
    {CommandId::Close, CommandFlow::Stops, FIXED, {}},
    {CommandId::GetTime, NEXT, FIXED, {}},
    {CommandId::GetDate, NEXT, FIXED, {}},
    {CommandId::Seconds, NEXT, FIXED, {}},
    {CommandId::VarIsVar, NEXT, FIXED, {AnyTarget, Text}},
    {CommandId::Shell, NEXT, FIXED, {Text}},
    {CommandId::ChDirDown, NEXT, FIXED, {}},
    {CommandId::IfFileTyp, CommandFlow::SkipToEndIf, FIXED, {Text, Text}},
    {CommandId::IfEqualThen, CommandFlow::SkipToEndIf, FIXED, {Text, CompareRight}},
    {CommandId::IfGreaterThen, CommandFlow::SkipToEndIf, FIXED, {Number, Number}},
    {CommandId::Out, NEXT, FIXED, {Port, Integer}},
    {CommandId::Sqr, NEXT, FIXED, {NumberTarget}},
    {CommandId::FileOut, NEXT, FIXED, {Text, Text}},
    {CommandId::FileApp, NEXT, FIXED, {Text, Text}},
    {CommandId::FileInp, NEXT, FIXED, {Text, Integer, AnyTarget}},
    {CommandId::BlockOn, NEXT, FIXED, {}},
    {CommandId::BlockOff, NEXT, FIXED, {}},
    {CommandId::EnUnkCom, NEXT, FIXED, {}},
    {CommandId::AviPlay, NEXT, FIXED, {Number, Number, Integer, Integer, Text, Number, Integer}},
    {CommandId::DisUnkCom, NEXT, FIXED, {}},
    {CommandId::MakeInt, NEXT, FIXED, {Integer, NumberTarget}},
    {CommandId::SearchTyp, NEXT, FIXED, {Text, TextTarget}},
    {CommandId::RunInCurDir, NEXT, FIXED, {}},
    {CommandId::GetNext, NEXT, FIXED, {TextTarget}},
    {CommandId::ChDir, NEXT, FIXED, {Text}},
    {CommandId::DrawMBox, NEXT, FIXED, {Integer, Integer, Integer, Integer, Number}},
    {CommandId::KeyWait, CommandFlow::KeyTable, OperandLayout::KeyPairs, {}},
    {CommandId::Input, NEXT, FIXED, {Integer, Integer, Number}},
    {CommandId::InitScreen, NEXT, FIXED, {ScreenMode}},
    {CommandId::InitPal, NEXT, FIXED, {PaletteLevel, PaletteLevel, PaletteLevel, PaletteEntry}},
    {CommandId::NewWin, NEXT, FIXED, {}},
    {CommandId::DrwBoxStd, NEXT, FIXED, {Integer, Integer, Integer, Integer}},
    {CommandId::DrwBoxInv, NEXT, FIXED, {Integer, Integer, Integer, Integer}},
    {CommandId::MoveFixed, NEXT, FIXED, {}},
    {CommandId::MoveFree, NEXT, FIXED, {}},
    {CommandId::WinStyle, NEXT, FIXED, {WindowStyle}},
    {CommandId::DoRepair, NEXT, FIXED, {}},
    {CommandId::LoadFont, NEXT, FIXED, {Text}},
    {CommandId::SaveBitmap, NEXT, FIXED, {Text, Integer, Integer, Integer, Integer, Integer, Text}},
    {CommandId::Bitmap, NEXT, FIXED, {Integer, Number, Number, Number, Number, Text}},
    {CommandId::BitmapFast, NEXT, FIXED, {Integer, Number, Number, Number, Number, Text}},
    {CommandId::BitmapTr, NEXT, FIXED, {Integer, Number, Number, Number, Number, Text, Integer}},
    {CommandId::BitmapTrFast, NEXT, FIXED, {Integer, Number, Number, Number, Number, Text, Integer}},
};

using SignatureTable = std::array<CommandSignature, std::size_t(CommandId::Count)>;

// Builds the array on the first call and keeps it for the rest of the run; the language guarantees
// that the initialiser runs once, even when several threads call at the same time.
const SignatureTable& signatures() {
  static const SignatureTable table = [] {
    // The braces give every slot the default signature first: flow Next, layout Fixed, no
    // operands. Unknown has no row and keeps these defaults, and so would a new command whose row
    // was forgotten, without any compile error.
    SignatureTable byId{};
    for (const SignatureEntry& entry : SIGNATURES) {
      CommandSignature& signature = byId[std::size_t(entry.id)];
      signature.flow = entry.flow;
      signature.layout = entry.layout;
      // The count serves as the write position and ends as the number of operands: for IF>THEN it
      // goes from 0 to 2 and fills elements 0 and 1. Nothing checks the bound here, so a row may
      // list at most MAX_OPERANDS kinds, which AVIPLAY with its seven already uses up. Elements
      // past the count stay zero, which reads as Number, so use operands() rather than the raw
      // array.
      for (const OperandKind kind : entry.operands) signature.operandKinds[signature.operandCount++] = kind;
    }
    return byId;
  }();
  return table;
}

}  // namespace

// The id must be below Count, since the index is not checked. The reference stays valid until the
// program exits.
const CommandSignature& signatureOf(CommandId id) { return signatures()[std::size_t(id)]; }

}  // namespace kemt
