// The reason a run-time error carries: the screen keeps the system's fixed
// text, and the terminal's line and the machine, for the dump, say in plain
// words what went wrong.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace kemt::testing {
namespace {

// Turns the text screen into one string, so that a test can search it for a message without
// knowing at which row or column the message starts.
class FatalErrorReasonTest : public ProgramRun {
 protected:
  // The text screen's rows one after the other, as a long text wraps over them.
  std::string screenText() {
    std::string text;
    // The rows are joined with nothing between them: a separator would split a message that runs
    // over the end of a row, and the search for it would fail.
    for (int row = 1; row <= 25; ++row) text += screenRow(row);
    return text;
  }
};

struct ReasonCase {
  const char* name;
  // Views of string literals, which live as long as the program; a view of a temporary string
  // would dangle by the time the test reads the table.
  std::vector<std::string_view> lines;  // the program; a REPAIR section follows unless it has one
  std::string_view reason;
};

const ReasonCase REASON_CASES[] = {
    {"bad note", {"PLAY", "CEGXC"}, "PLAY: X is not a note, at character 4"},
    {"negative duration", {"SOUND", "440", "-1"}, "SOUND: the duration -1 is below 0"},
    {"integer out of range", {"MAKEINT", "40000", "VAR1"}, "40000 is outside -32768 to 32767"},
    {"no data cell", {"TORAM", "1001", "5"}, "1001 is no data cell: cells are 0 to 1000"},
    {"no port", {"OUT", "70000", "1"}, "70000 is no port: ports are 0 to 65535"},
    {"number too large", {"DELAY", "1E39"}, "'1E39' is too large for a number"},
    {"division by zero", {"CALC", "1", "/", "0"}, "CALC divides by 0"},
    {"overflow", {"CALC", "3E38", "*", "10"}, "the result is too large for a number"},
    {"square root", {"VARIS", "VAR1", "-4", "SQR", "VAR1"}, "SQR of -4, below 0"},
    {"missing label", {"GOTO", "nowhere"}, "no line reads the label 'NOWHERE'"},
    {"no ENDIF", {"IF=THEN", "A", "B"}, "the condition fails, and no line ENDIF follows line 3"},
    {"no listing", {"GETNEXT", "VAR5"}, "GETNEXT without a listing: SEARCHTYP starts one"},
    {"no pixels", {"LINE", "0", "0", "9", "9", "1"}, "the text screen has no pixels: INITSCREEN a pixel mode first"},
    {"off the text screen", {"LOCATE", "", "30", "1"}, "row 30, column 1 is off the text screen"},
    {"palette level", {"INITSCREEN", "12", "INITPAL", "64", "0", "0", "1"}, "the level 64 is outside 0 to 63"},
    {"missing program", {"KEXEXEC", "nope.os"}, "there is no file 'NOPE.OS'"},
    {"program is a folder", {"KEXEXEC", "sub"}, "'SUB' is a folder, not a file"},
    {"empty program", {"KEXEXEC", "empty.os"}, "the program file is empty"},
    {"missing text file", {"FILEINP", "nope.txt", "1", "VAR5"}, "there is no file 'NOPE.TXT'"},
    {"no folder to write in", {"FILEOUT", "nodir\\x.txt", "x"},
     "no file 'nodir\\x.txt' can be made: its folder does not exist, or the name does not fit"},
    {"missing font", {"LOADFONT", "nope.fnt"}, "there is no file 'NOPE.FNT'"},
    {"missing picture", {"BITMAP", "0", "0", "0", "1", "1", "nope.bmp"}, "there is no file 'NOPE.BMP'"},
    {"no number left in a file", {"FILEINP", "blank.txt", "1", "VAR1"},
     "only blanks and line ends are left from line 1 of BLANK.TXT: no number to read"},
    {"picture shorter than its header", {"BITMAP", "54", "0", "0", "1", "1", "short.bmp"},
     "the file ends within its header of 54 bytes"},
    {"no operand", {"GOTO", "last", "REPAIR", "CLOSE", "LAST", "SETCOL"}, "the program text ends where an operand line should follow"},
};

TEST_F(FatalErrorReasonTest, EachErrorCarriesItsReasonToTheTerminalAndTheMachine) {
  // Made once, as the cases only read them. The names nope.* and nodir must stay absent, because
  // several cases depend on not finding them.
  std::filesystem::create_directory(directory_ / "sub");
  writeFile("empty.os", "");
  writeFile("blank.txt", "  \r\n\r\n");
  writeFile("short.bmp", "BM");
  for (const ReasonCase& test : REASON_CASES) {
    SCOPED_TRACE(test.name);
    std::string program;
    for (const std::string_view line : test.lines) program += std::string(line) + "\r\n";
    // The search covers the whole text, so a REPAIR anywhere keeps this section off. The "no
    // operand" case needs that: its SETCOL must be the last line, or the appended CLOSE would
    // serve as its operand.
    if (program.find("REPAIR") == std::string::npos) program += programOf({"CLOSE", "REPAIR", "CLOSE"});
    ::testing::internal::CaptureStderr();
    const SessionResult result = run(program);
    // Ends the capture before the next round starts one, since GoogleTest allows a single stderr
    // capture at a time.
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.reason, EndReason::Fatal);
    EXPECT_EQ(machine().errorReason, test.reason);
    // The terminal leaves out the blanks that end some fixed texts.
    const std::string fixedText = errorText().substr(0, errorText().find_last_not_of(' ') + 1);
    // The closing bracket and line end are part of the match, so nothing may follow the reason on
    // its line.
    EXPECT_NE(terminal.find(": " + fixedText + " (" + std::string(test.reason) + ")\n"), std::string::npos) << terminal;
    const std::string screen = screenText();
    EXPECT_NE(screen.find("ERROR: " + errorText()), std::string::npos) << screen;
    // Because the rows are joined, a reason wrapped over two rows would be caught here too.
    EXPECT_EQ(screen.find(test.reason), std::string::npos) << "the screen shows the fixed text alone";
  }
}

}  // namespace
}  // namespace kemt::testing
