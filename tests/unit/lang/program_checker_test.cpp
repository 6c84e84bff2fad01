// The checker on small programs, each with the findings it must give.
#include "lang/program_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kemt {
namespace {

// One finding that a case demands. The textPart is looked up anywhere in the finding's text, so a
// case pins the words it is about and leaves the rest of the sentence free.
struct Expected {
  std::size_t lineNumber;
  Severity severity;
  std::string_view textPart;
};

// Whether the program ends with a repair section of its own, so that a case
// shows only what it is about.
enum class RepairTail { Added, Left };

// The lines are written without their line ends, which textOf adds. An empty list of findings
// demands that the checker says nothing at all. The findings must stand in the order the checker
// gives them, because the test compares them by index.
struct Case {
  const char* name;
  std::vector<std::string_view> lines;
  std::vector<Expected> findings;
  RepairTail tail = RepairTail::Added;
};

// Builds the program text of a case. Every line gets a line end, the last one too, so the lines
// CLOSE and REPAIR with RepairTail::Left end in a complete REPAIR line with nothing after it. No
// lines and no tail give the empty text.
ProgramText textOf(const Case& c) {
  std::string text;
  for (const std::string_view line : c.lines) text += std::string(line) + ProgramText::LINE_END;
  // The tail needs both lines. REPAIR alone would bring the finding that nothing follows it, and
  // no REPAIR the finding that it is missing, in every case that is about something else.
  if (c.tail == RepairTail::Added) text += std::string("REPAIR") + ProgramText::LINE_END + "END" + ProgramText::LINE_END;
  return ProgramText(text);
}

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

// Runs the checker on each program of the table and demands exactly the listed findings: the same
// number, in the same order, each with its line, its severity and a part of its text.
TEST(ProgramChecker, ReportsWhatEachBadProgramHolds) {
  const Case cases[] = {
      {"a clean loop, keywords in any case",
       {"VARIS", "VAR1", "0", "LOOP", "calc", "VAR1", "+", "1", "IF>THEN", "VAR1", "3", "goto", "done",
        "ENDIF", "GOTO", "loop", "DONE", "CLOSE"},
       {}},
      {"no REPAIR line", {"END"}, {{1, E, "no line REPAIR"}}, RepairTail::Left},
      {"nothing after REPAIR", {"CLOSE", "REPAIR"}, {{2, E, "nothing follows REPAIR"}}, RepairTail::Left},
      {"an empty text", {}, {{1, E, "the program is empty"}}, RepairTail::Left},
      {"GOTO to a label nowhere", {"GOTO", "nowhere"}, {{1, E, "GOTO label 'nowhere' is never found"}}},
      {"GOTO to a label line in lower case",
       {"GOTO", "next", "next", "END"},
       {{1, E, "line 3 reads 'next', but only a label line written in upper case is found"}}},
      {"forward GOTO finding its own operand",
       {"GOTO", "NEXT", "END", "NEXT", "END"},
       {{1, W, "GOTO 'NEXT' finds its own operand line and goes on right after itself, not the label at line 4"}}},
      {"forward GOTO finding another GOTO's operand",
       {"IF>THEN", "1", "2", "GOTO", "NEXT", "ENDIF", "GOTO", "NEXT", "END", "NEXT", "END"},
       {{4, W, "finds its own operand line"},
        {7, W, "finds line 5, an operand of the command at line 4, not the label at line 10"}}},
      {"CRSFIELD label above the command",
       {"LATER", "CRSFIELD", "0", "0", "9", "9", "LATER", "CLOSE"},
       {{1, W, "'LATER' is no command, and no jump lands on it"},
        {2, E, "CRSFIELD label 'LATER' is never found after line 7 (the search goes forward only); line 1 reads it"}}},
      {"KEYWAIT label above the table",
       {"BACK", "KEYWAIT", "q", "back", "ENDKEYWAIT", "CLOSE"},
       {{1, W, "no jump lands on it"},
        {2, E, "KEYWAIT label 'back' is never found after line 4 (the search goes forward only); line 1 reads it"}}},
      {"KEYWAIT without ENDKEYWAIT", {"KEYWAIT", "a", "GO", "GO", "END"}, {{1, E, "KEYWAIT without a later ENDKEYWAIT"}}},
      {"a key line that no key matches",
       {"KEYWAIT", "ESC", "done", "ENDKEYWAIT", "CLOSE", "DONE", "CLOSE"},
       {{2, W, "key line 'ESC' never matches a key"}}},
      {"a key line without its label", {"KEYWAIT", "a", "ENDKEYWAIT", "CLOSE"}, {{2, W, "has no label line"}}},
      {"IF=THEN without ENDIF", {"IF=THEN", "VAR1", "1", "CLOSE"}, {{1, E, "IF=THEN without a later ENDIF"}}},
      {"IF>THEN whose ENDIF has a blank",
       {"IF>THEN", "VAR1", "1", "CLOSE", "ENDIF "},
       {{1, E, "(line 5 reads 'ENDIF ', which is not ENDIF)"}}},
      {"IFCRSFIELD without ENDIF", {"IFCRSFIELD", "0", "0", "5", "5", "CLOSE"}, {{1, E, "IFCRSFIELD without"}}},
      {"operand lines past the end",
       {"LINE", "0", "0"},
       {{1, E, "no line REPAIR"}, {1, E, "LINE reads 5 operand lines, but the text ends after line 3"}},
       RepairTail::Left},
      {"running off the end", {"REPAIR", "VARIS", "VAR1", "1"}, {{2, E, "can run off the end"}}, RepairTail::Left},
      {"a skip that lands on the last line",
       {"REPAIR", "IF>THEN", "1", "2", "CLOSE", "ENDIF"},
       {{2, E, "can run off the end"}},
       RepairTail::Left},
      {"keywords with blanks", {"CLOSE ", "\tEND", "CLOSE"},
       {{1, W, "'CLOSE ' is no command: the blanks around CLOSE"}, {2, W, "'\\x09END' is no command: the blanks around END"}}},
      {"an unknown command", {"PRINT", "CLOSE"}, {{1, W, "'PRINT' is no command, and no jump lands on it"}}},
      {"numbers that do not read as numbers, and values out of range",
       {"SETCOL", "abc", "SETCOL", "12px", "SETCOL", "", "SETCOL", "VAR5", "DELAY", "SETCOL", "SETCOL", "40000",
        "TORAM", "1001", "0", "OUT", "70000", "0", "SETCOL", "1E40", "PSET", "&H10", "-1.5E1", "var1", "CLOSE"},
       {{2, W, "'abc' is no number (nor VAR1 to VAR4 or SETCOL): SETCOL reads it as 0"},
        {4, W, "'12px' is not wholly a number: SETCOL reads it as 12"},
        {6, W, "an empty operand line of SETCOL reads as the number 0"},
        {8, W, "'VAR5' is a text variable"},
        {12, E, "'40000' is outside -32768 to 32767"},
        {14, E, "'1001' is no data cell"},
        {17, E, "'70000' is no port"},
        {20, E, "'1E40' is too large for a number"}}},
      {"CALC with SETCOL, an unknown operator and no variable",
       {"CALC", "SETCOL", "x", "2", "CLOSE"},
       {{1, W, "neither is VAR1 to VAR4"}, {2, W, "SETCOL reads as the number 0 here"}, {3, W, "CALC operator 'x'"}}},
      {"results stored into lines that are no variables",
       {"FROMRAM", "1", "VAR5", "MOUSEPOINT", "0", "0", "SETCOL", "GETNEXT", "VAR1", "CLOSE"},
       {{3, W, "FROMRAM stores into 'VAR5', which is no number variable"},
        {9, W, "GETNEXT stores into 'VAR1', which is no text variable"}}},
      {"VARIS of a line that is no variable",
       {"VARIS", "X", "5", "CLOSE"},
       {{2, W, "VARIS names 'X', which is no variable"}, {3, W, "'5' is no command"}}},
      {"IF=THEN whose right side cannot be rounded",
       {"IF=THEN", "VAR5", "40000", "ENDIF", "CLOSE"},
       {{3, E, "IF=THEN rounds its right side '40000'"}}},
      {"captured calls are no unknown commands", {"ENUNKCOM", "MYCMD'2", "a", "b", "CLOSE"}, {}},
      {"music strings the speaker cannot play, and one it can",
       {"PLAY", "CEGXC", "PLAY", "t120 o3 l8 c d e.", "PLAY", "O9", "PLAY", "VAR5", "CLOSE"},
       {{2, E, "PLAY 'CEGXC': X is not a note, at character 4: a fatal error"},
        {6, E, "the octave of O, 9, is outside 0 to 6"},
        {8, E, "V is not a note, at character 1: a fatal error; PLAY plays its line as written, not the text of VAR5"}}},
      {"values outside what a command's operand means",
       {"INITSCREEN", "5", "INITSCREEN", "-1", "INITSCREEN", "12", "INITPAL", "64", "0", "63", "256",
        "WINSTYLE", "0", "WINSTYLE", "4", "SETCOL", "256", "LINE", "0", "0", "9", "9", "-1", "LOCATE", "", "0", "80",
        "SOUND", "440", "-1", "SOUND", "440", "0", "FILL", "0", "0", "VAR1", "CLOSE"},
       {{2, E, "INITSCREEN '5' names no screen mode"},
        {4, E, "INITSCREEN '-1' names no screen mode"},
        {8, E, "INITPAL '64' is outside the palette levels 0 to 63: a fatal error"},
        {11, E, "INITPAL '256' is no palette entry of any screen mode"},
        {13, W, "WINSTYLE '0' is none of the window styles 1 to 4"},
        {17, W, "SETCOL '256' is no colour"},
        {23, W, "LINE '-1' is no colour"},
        {26, E, "LOCATE '0' is off every text screen"},
        {30, E, "SOUND '-1' is below 0"}}},
      {"a mistyped keyword one edit from exactly one keyword",
       {"GOTTO", "CLSOE", "REPAR", "LINEB", "PRINT", "MOVE=2", "CLOSE"},
       {{1, W, "the line does nothing; did you mean GOTO?"},
        {2, W, "did you mean CLOSE?"},
        {3, W, "did you mean REPAIR?"},
        {4, W, "'LINEB' is no command, and no jump lands on it as a label: the line does nothing"},
        {5, W, "'PRINT' is no command"},
        {6, W, "'MOVE=2' is no command"}}},
  };
  for (const Case& c : cases) {
    // The ProgramText is a temporary that is gone after this statement, while the findings are
    // read until the end of the loop body. Their texts therefore must not point into it.
    const std::vector<Finding> findings = checkProgram(textOf(c));
    // Collects all findings as readable lines before anything is compared, so that a wrong count
    // also shows which finding is extra or absent.
    std::string all;
    for (const Finding& f : findings) {
      all += std::to_string(f.lineNumber) + (f.severity == E ? " error: " : " warning: ") + f.text + "\n";
    }
    // This must be an ASSERT: the loop below uses one index for both lists, and with more findings
    // than expected it would read past the end of c.findings. A wrong count ends the whole test,
    // so later cases are not run.
    ASSERT_EQ(findings.size(), c.findings.size()) << c.name << "\n" << all;
    for (std::size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(findings[i].lineNumber, c.findings[i].lineNumber) << c.name << "\n" << all;
      EXPECT_EQ(findings[i].severity, c.findings[i].severity) << c.name << "\n" << all;
      EXPECT_NE(findings[i].text.find(c.findings[i].textPart), std::string::npos) << c.name << "\n" << all;
    }
  }
}

// A suggestion only where the line stands as a command: a jump into the
// operands of a command reaches lines the author wrote as operands.
TEST(ProgramChecker, SuggestsNoKeywordForALineWrittenAsAnOperand) {
  Case c{"", {"GOTO", "mid", "LOCATE", "MID", "CLOSSE", "1", "CLOSE"}, {}};
  std::string all;
  for (const Finding& f : checkProgram(textOf(c))) all += std::to_string(f.lineNumber) + ": " + f.text + "\n";
  EXPECT_NE(all.find("5: 'CLOSSE' is no command"), std::string::npos) << all;
  EXPECT_EQ(all.find("did you mean"), std::string::npos) << all;
}

}  // namespace
}  // namespace kemt
