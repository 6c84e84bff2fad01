/*
 * Maps the text of a command line to its command id. The table pairs each keyword with an id, and
 * the lookup builds a hash map from it on first use, leaving out the two block commands, which are
 * recognised by their first character instead. A line that fits neither way comes back as Unknown.
 */
#include "lang/syntax/keywords.h"

#include <string>
#include <unordered_map>

namespace kemt {

// The size is also written in the header's declaration, so adding a keyword means changing both.
// Too many rows do not compile, but too few do: the remaining entries would have an empty text and
// the id Unknown.
const std::array<KeywordEntry, 78> KEYWORDS{{
    {"GOTO", CommandId::Goto},
    {"IFCRSFIELD", CommandId::IfCrsField},
    {"LINE", CommandId::Line},
    {"LINEBF", CommandId::LineBf},
    {"GETCURSER", CommandId::GetCurser},
    {"VARIS", CommandId::VarIs},
    {"CALC", CommandId::Calc},
    {"PSET", CommandId::Pset},
    {"FILL", CommandId::Fill},
    {"CRSFIELD", CommandId::CrsField},
    {"QUICKINPUT", CommandId::QuickInput},
    {"CHECKMBOX", CommandId::CheckMBox},
    {"END", CommandId::End},
    {"MOUSEPOINT", CommandId::MousePoint},
    {"TOSTRRAM", CommandId::ToStrRam},
    {"FROMSTRRAM", CommandId::FromStrRam},
    {"SOUND", CommandId::Sound},
    {"TORAM", CommandId::ToRam},
    {"FROMRAM", CommandId::FromRam},
    {"SETMOUSE", CommandId::SetMouse},
    {"MOUSEWIN", CommandId::MouseWin},
    {"SETCOL", CommandId::SetCol},
    {"SHOWMOUSE", CommandId::ShowMouse},
    {"DELAY", CommandId::Delay},
    {"SHOWLOGO", CommandId::ShowLogo},
    {"WIN", CommandId::Win},
    {"REWIN", CommandId::ReWin},
    {"PLAY", CommandId::Play},
    {"WAVEPLAY", CommandId::WavePlay},
    {"STOPWAVE", CommandId::StopWave},
    {"ASCIITEXT", CommandId::AsciiText},
    {"LOCATE", CommandId::Locate},
    {"FONT", CommandId::Font},
    {"FONTVARLOC", CommandId::FontVarLoc},
    {"KEXEXEC", CommandId::KexExec},
    {"CLOSE", CommandId::Close},
    {"GETTIME", CommandId::GetTime},
    {"GETDATE", CommandId::GetDate},
    {"SECONDS", CommandId::Seconds},
    {"VARISVAR", CommandId::VarIsVar},
    {"SHELL", CommandId::Shell},
    {"CHDIRDOWN", CommandId::ChDirDown},
    {"IFFILETYP=", CommandId::IfFileTyp},
    {"IF=THEN", CommandId::IfEqualThen},
    {"IF>THEN", CommandId::IfGreaterThen},
    {"OUT", CommandId::Out},
    {"SQR", CommandId::Sqr},
    {"FILEOUT", CommandId::FileOut},
    {"FILEAPP", CommandId::FileApp},
    {"FILEINP", CommandId::FileInp},
    {"+", CommandId::BlockOn},
    {"-", CommandId::BlockOff},
    {"ENUNKCOM", CommandId::EnUnkCom},
    {"AVIPLAY", CommandId::AviPlay},
    {"DISUNKCOM", CommandId::DisUnkCom},
    {"MAKEINT", CommandId::MakeInt},
    {"SEARCHTYP", CommandId::SearchTyp},
    {"RUNINCURDIR", CommandId::RunInCurDir},
    {"GETNEXT", CommandId::GetNext},
    {"CHDIR", CommandId::ChDir},
    {"DRAWMBOX", CommandId::DrawMBox},
    {"KEYWAIT", CommandId::KeyWait},
    {"INPUT", CommandId::Input},
    {"INITSCREEN", CommandId::InitScreen},
    {"INITPAL", CommandId::InitPal},
    {"NEWWIN", CommandId::NewWin},
    {"DRWBOXSTD", CommandId::DrwBoxStd},
    {"DRWBOXINV", CommandId::DrwBoxInv},
    {"MOVE=0", CommandId::MoveFixed},
    {"MOVE=1", CommandId::MoveFree},
    {"WINSTYLE", CommandId::WinStyle},
    {"DOREPAIR", CommandId::DoRepair},
    {"LOADFONT", CommandId::LoadFont},
    {"SAVEBITMAP", CommandId::SaveBitmap},
    {"BITMAP", CommandId::Bitmap},
    {"BITMAP'FAST", CommandId::BitmapFast},
    {"BITMAPTR", CommandId::BitmapTr},
    {"BITMAPTR'FAST", CommandId::BitmapTrFast},
}};

// The whole line has to match, including its case and any blanks: "LINEBF" is not taken for
// "LINE", and "GOTO " with a trailing blank is Unknown. The caller does the upper-casing and any
// trimming.
CommandId lookupCommand(std::string_view upperLine) {
  // Exact keywords cannot overlap each other, and none starts with "+" or
  // "-", so looking them up before the first-character rule of the block
  // lines gives the same result as comparing in table order.
  static const std::unordered_map<std::string_view, CommandId> exact = [] {
    // The keys are views of the string literals in the table, which live for the whole run, so the
    // map holds no copies of the text.
    std::unordered_map<std::string_view, CommandId> map;
    for (const KeywordEntry& entry : KEYWORDS) {
      // The block entries are skipped because their keyword is a prefix, not a whole line. The
      // tests on the first character below also cover a line that is just "+" or "-".
      if (entry.id != CommandId::BlockOn && entry.id != CommandId::BlockOff) {
        // emplace keeps the entry already there when a text occurs twice, which preserves the rule
        // that the first match in the table wins.
        map.emplace(entry.text, entry.id);
      }
    }
    return map;
  }();
  // This has to come before the calls of front(), which is undefined on an empty view.
  if (upperLine.empty()) return CommandId::Unknown;
  if (const auto found = exact.find(upperLine); found != exact.end()) return found->second;
  // Whatever follows the sign is ignored here, so "+ MENU" gives BlockOn just as "+" does.
  if (upperLine.front() == '+') return CommandId::BlockOn;
  if (upperLine.front() == '-') return CommandId::BlockOff;
  return CommandId::Unknown;
}

}  // namespace kemt
