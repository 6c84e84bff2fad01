#pragma once
// The command keywords, in the order in which a command line is compared
// with them. The table is the dispatcher's: every command has an entry from
// the start, whether or not a handler serves it yet.
#include <array>
#include <cstdint>
#include <string_view>

namespace kemt {

enum class CommandId : std::uint8_t {
  Unknown,
  Goto, IfCrsField, Line, LineBf, GetCurser, VarIs, Calc, Pset, Fill, CrsField,
  QuickInput, CheckMBox, End, MousePoint, ToStrRam, FromStrRam, Sound, ToRam, FromRam,
  SetMouse, MouseWin, SetCol, ShowMouse, Delay, ShowLogo, Win, ReWin, Play, WavePlay,
  StopWave, AsciiText, Locate, Font, FontVarLoc, KexExec, Close, GetTime, GetDate,
  Seconds, VarIsVar, Shell, ChDirDown, IfFileTyp, IfEqualThen, IfGreaterThen, Out, Sqr,
  FileOut, FileApp, FileInp, BlockOn, BlockOff, EnUnkCom, AviPlay, DisUnkCom, MakeInt,
  SearchTyp, RunInCurDir, GetNext, ChDir, DrawMBox, KeyWait, Input, InitScreen, InitPal,
  NewWin, DrwBoxStd, DrwBoxInv, MoveFixed, MoveFree, WinStyle, DoRepair, LoadFont,
  SaveBitmap, Bitmap, BitmapFast, BitmapTr, BitmapTrFast,
  Count
};

struct KeywordEntry {
  std::string_view text;  // the whole upper-case line; "+" and "-" match a first character
  CommandId id;
};

extern const std::array<KeywordEntry, 78> KEYWORDS;

// The command an upper-cased command line names: the first entry of the
// table that matches it, or Unknown.
CommandId lookupCommand(std::string_view upperLine);

}  // namespace kemt
