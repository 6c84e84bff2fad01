// The command interpreter on the emulated drives, with a console that
// records what is printed and hands out scripted keys.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/dos/command_interpreter.h"
#include "tests/support/deadline.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_drives.h"

namespace kemt {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Thrown when a command asks for more keys than the test typed, so that a wrong script ends the
// test instead of leaving it waiting.
struct NoKeysLeft {};

// Keeps the printed text as rows. The last row is always the open one that write appends to, so
// rows_ must never become empty: every reset puts one empty row back.
class RecordingConsole final : public Console {
 public:
  void write(std::string_view text) override { rows_.back() += text; }
  void newLine() override { rows_.emplace_back(); }
  void clearScreen() override {
    // Clearing also forgets the rows printed before it, as a screen would. The counter is what
    // still shows that a clear took place.
    ++clears;
    rows_ = {""};
  }
  void eraseBack() override {
    // Takes back one byte and stops at the start of the row; it never joins the open row to the
    // one before.
    if (!rows_.back().empty()) rows_.back().pop_back();
  }
  // A key is a string, since an extended key has more than one byte. Keys nobody asked for stay in
  // the queue, where a test can count them.
  std::string waitForKey() override {
    if (keys.empty()) throw NoKeysLeft{};
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }

  // The rows printed since the last call; a row still open counts when it holds text.
  Lines take() {
    Lines rows = rows_;
    // Only one empty row is dropped, the open one. A printed blank line leaves two empty rows and
    // so still comes back as one, while printing nothing gives an empty list.
    if (rows.back().empty()) rows.pop_back();
    rows_ = {""};
    return rows;
  }
  // Makes one key of each byte, so a key of several bytes has to be put into keys directly.
  void type(std::string_view text) {
    for (const char c : text) keys.emplace_back(1, c);
  }

  // Lines for the log are kept apart from the screen rows. take() does not empty them, so a test
  // that checks them per command clears them itself.
  void report(std::string_view line) override { reports.emplace_back(line); }

  std::deque<std::string> keys;
  Lines reports;
  int clears = 0;

 private:
  Lines rows_{""};
};

class CommandInterpreterTest : public testing::ScratchDrives {
 protected:
  // Maps only A: and C:. B: and Q: stay without a folder, which the tests use for "Invalid drive".
  CommandInterpreterTest() : ScratchDrives("shell_test") {
    drives = std::make_unique<Drives>(base_ / "c");
    drives->mapDrive('A', base_ / "a");
  }

  // The interpreter is made when the first line runs, so a test can still change the settings
  // before that. Later lines share it and with it its state, such as ECHO being on or off.
  CommandInterpreter& shell() {
    if (!interpreter_) {
      interpreter_ = std::make_unique<CommandInterpreter>(*drives, environment, hostCommands, console);
    }
    return *interpreter_;
  }
  // A new interpreter for the following lines, with the settings as they are now.
  void startAgain() { interpreter_.reset(); }
  // Runs one line and returns what it printed.
  Lines run(std::string_view line) {
    shell().runLine(line);
    // Takes everything printed since the last take(), so output of an earlier shell().run() that
    // was not fetched would show up here.
    return console.take();
  }

  std::unique_ptr<Drives> drives;
  Environment environment;
  HostCommands hostCommands = HostCommands::Refused;
  RecordingConsole console;

 private:
  // Declared last, so it is destroyed before the drives, environment and console it was built
  // with.
  std::unique_ptr<CommandInterpreter> interpreter_;
};

TEST_F(CommandInterpreterTest, ChangesDirectoriesAndDrives) {
  fs::create_directories(c() / "sub" / "deep");
  fs::create_directories(base_ / "a" / "games");
  // The steps build on each other. Each drive keeps a current directory of its own: CD A:\GAMES
  // leaves C: current, but the later "a:" lands in A:\GAMES. Going up from the root with "cd .."
  // is silent, whereas a longer path that climbs past the root is an invalid directory.
  const struct {
    const char* line;
    Lines printed;
    const char* current;  // the current directory afterwards
  } steps[] = {
      {"CD", {"C:\\"}, "C:\\"},
      {"cd sub", {}, "C:\\SUB"},
      {"CHDIR DEEP", {}, "C:\\SUB\\DEEP"},
      {"cd..", {}, "C:\\SUB"},
      {"cd ..", {}, "C:\\"},
      {"cd ..", {}, "C:\\"},  // at the root: stays, says nothing
      {"CD\\SUB\\DEEP", {}, "C:\\SUB\\DEEP"},
      {"CD\\", {}, "C:\\"},
      {"CD NOWHERE", {"Invalid directory"}, "C:\\"},
      {"CD A:\\GAMES", {}, "C:\\"},  // another drive's directory; the current drive stays
      {"CD A:", {"A:\\GAMES"}, "C:\\"},
      {"CD B:", {"Invalid drive"}, "C:\\"},
      {"a:", {}, "A:\\GAMES"},
      {"B:", {"Invalid drive"}, "A:\\GAMES"},
      {"  C:  ", {}, "C:\\"},
      {"CD SUB DEEP", {"Too many parameters - DEEP"}, "C:\\"},
      {"CD /etc", {"Invalid switch - /E"}, "C:\\"},
      {"CD ..\\..\\etc", {"Invalid directory"}, "C:\\"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    EXPECT_EQ(run(step.line), step.printed);
    EXPECT_EQ(drives->currentDirectoryText(), step.current);
  }
}

TEST_F(CommandInterpreterTest, ListsDirectories) {
  // Five bytes with its line end, and ten in the next file, give the total of 15. Directories are
  // listed but counted neither as files nor in bytes.
  put(c() / "os.os", "END\r\n");
  // The name has more than eight characters before the dot, so the commands show it shortened to
  // LONGFI~1.TXT.
  put(c() / "longfilename.txt", "0123456789");
  put(c() / "sub" / "inner.txt", "1");
  // Appears in none of the listings below and is not in their counts either.
  put(c() / ".hidden", "h");
  EXPECT_EQ(run("DIR"), (Lines{" Volume in drive C has no label", " Directory of C:\\", "",
                               "LONGFI~1 TXT        10", "OS       OS          5",
                               "SUB           <DIR>", "        2 file(s)         15 bytes"}));
  EXPECT_EQ(run("DIR *.TXT"), (Lines{" Volume in drive C has no label", " Directory of C:\\", "",
                                     "LONGFI~1 TXT        10", "        1 file(s)         10 bytes"}));
  EXPECT_EQ(run("DIR SUB /B"), Lines{"INNER.TXT"});
  EXPECT_EQ(run("dir/b"), (Lines{"LONGFI~1.TXT", "OS.OS", "SUB"}));
  // A name without an extension also finds files that have one: OS finds OS.OS.
  EXPECT_EQ(run("DIR OS"), (Lines{" Volume in drive C has no label", " Directory of C:\\", "",
                                  "OS       OS          5", "        1 file(s)          5 bytes"}));
  // Each name fills a column of 16 characters, and directories stand in brackets.
  EXPECT_EQ(run("DIR /W"), (Lines{" Volume in drive C has no label", " Directory of C:\\", "",
                                  "LONGFI~1.TXT    OS.OS           [SUB]", "        2 file(s)         15 bytes"}));
  EXPECT_EQ(run("DIR *.BMP"), (Lines{" Volume in drive C has no label", " Directory of C:\\", "", "File not found"}));
  // A directory that does not exist gives the message alone. In the line before, the directory
  // exists and only the pattern finds nothing, so the heading is printed first.
  EXPECT_EQ(run("DIR NODIR\\*.*"), Lines{"File not found"});
  EXPECT_EQ(run("DIR Q:"), Lines{"Invalid drive"});
  EXPECT_EQ(run("DIR /X"), Lines{"Invalid switch - /X"});
  EXPECT_EQ(run("DIR ..\\*.*"), Lines{"File not found"});
}

TEST_F(CommandInterpreterTest, TypesFiles) {
  // CR LF, a lone LF and a lone CR each end a row, so "\r\n\r\n" leaves an empty one. The tab
  // fills up to column 8, and the byte 1A ends the text. The literal is split after \x1A because
  // the 'a' of "after" is a hex digit and would become part of the escape.
  put(c() / "text.txt", "one\r\ntwo\nthree\rfour\r\n\r\na\tb\x1A" "after the end");
  EXPECT_EQ(run("TYPE TEXT.TXT"), (Lines{"one", "two", "three", "four", "", "a       b"}));
  put(c() / "open.txt", "no line end");
  EXPECT_EQ(run("type open.txt"), Lines{"no line end"});
  EXPECT_EQ(run("TYPE NONE.TXT"), Lines{"File not found - NONE.TXT"});
  EXPECT_EQ(run("TYPE *.TXT"), Lines{"File not found - *.TXT"});
  EXPECT_EQ(run("TYPE"), Lines{"Required parameter missing"});
  EXPECT_EQ(run("TYPE ..\\OUTSIDE.TXT"), Lines{"File not found - ..\\OUTSIDE.TXT"});
  // A host path outside begins with '/', which reads as a switch: the first letter of the temporary folder.
  const std::string hostPath = (base_ / "outside.txt").string();
  EXPECT_EQ(run("TYPE " + hostPath), Lines{std::string("Invalid switch - /") + char(std::toupper(hostPath[1]))});
}

TEST_F(CommandInterpreterTest, CopiesFiles) {
  put(c() / "a.txt", "AAA");
  put(c() / "b.txt", "BB");
  fs::create_directories(c() / "sub");
  EXPECT_EQ(run("COPY A.TXT NEW.TXT"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(contents(c() / "NEW.TXT"), "AAA");
  EXPECT_EQ(run("COPY B.TXT SUB"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(contents(c() / "sub" / "b.txt"), "BB");  // the host name goes along
  EXPECT_EQ(run("COPY B.TXT A:"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(contents(base_ / "a" / "b.txt"), "BB");
  EXPECT_EQ(run("COPY A.TXT A.TXT"), (Lines{"File cannot be copied onto itself", "        0 file(s) copied"}));
  EXPECT_EQ(run("COPY NONE.TXT X.TXT"), (Lines{"File not found - NONE.TXT", "        0 file(s) copied"}));
  // The question mark stands for one character, so NEW.TXT from the first copy is not taken. With
  // a wildcard in the target each source gets a target of its own.
  EXPECT_EQ(run("COPY ?.TXT *.BAK"), (Lines{"A.TXT", "B.TXT", "        2 file(s) copied"}));
  EXPECT_EQ(contents(c() / "A.BAK"), "AAA");
  EXPECT_EQ(contents(c() / "B.BAK"), "BB");
  // Several sources and one plain target are joined in order, AAA and then BB, and the result
  // counts as one file.
  EXPECT_EQ(run("COPY *.BAK ALL.TXT"), (Lines{"A.BAK", "B.BAK", "        1 file(s) copied"}));
  EXPECT_EQ(contents(c() / "ALL.TXT"), "AAABB");
  // A path that climbs out of the drive is refused as a target, while as a source it is just not
  // found. The two checks at the end make sure that neither copy left a file.
  EXPECT_EQ(run("COPY B.TXT ..\\STOLEN.TXT"), (Lines{"Access denied", "        0 file(s) copied"}));
  EXPECT_EQ(run("COPY ..\\OUTSIDE.TXT X.TXT"), (Lines{"File not found - ..\\OUTSIDE.TXT", "        0 file(s) copied"}));
  EXPECT_FALSE(fs::exists(base_ / "STOLEN.TXT"));
  EXPECT_FALSE(fs::exists(c() / "X.TXT"));
}

TEST_F(CommandInterpreterTest, JoiningStopsAtAPartThatAddsNothing) {
  put(c() / "1.jn", "one");
  put(c() / "2.jn", "");
  put(c() / "3.jn", "three");
  // The empty second part adds nothing, which stops the join: it is refused, and so is the third
  // part although it has text. What was joined before that stays and counts as one file.
  EXPECT_EQ(run("COPY *.JN ALL.TXT"),
            (Lines{"1.JN", "2.JN", "Access denied", "3.JN", "Access denied", "        1 file(s) copied"}));
  EXPECT_EQ(contents(c() / "ALL.TXT"), "one");

  // A part that is the joined file itself is left out; the file starts anew with the first part.
  put(c() / "x.ab", "x");
  put(c() / "y.ab", "y");
  // X.AB has already replaced the old text of Y.AB when Y.AB comes up as a part. The result is
  // therefore "x", and the former "y" is gone.
  EXPECT_EQ(run("COPY *.AB Y.AB"),
            (Lines{"X.AB", "Y.AB", "File cannot be copied onto itself", "        1 file(s) copied"}));
  EXPECT_EQ(contents(c() / "y.ab"), "x");
}

// On a full disk (here, a file size limit) a copy or a join that does not
// fit leaves no target it made and the old one where it replaced one, and
// counts only what it copied; the host's reason goes to the log.
TEST_F(CommandInterpreterTest, AFullDiskLeavesNoPartOfACopy) {
  put(c() / "big.txt", std::string(3000, 'B'));
  put(c() / "small.txt", "small");
  put(c() / "old.txt", "old");
  put(c() / "old.bak", "old");
  // Set only after the files are in place, since the 3000 bytes of big.txt would not fit under it.
  // It then holds until the end of the test.
  const support::FileSizeLimit limit(1000);
  const std::string tooLarge = std::system_category().message(EFBIG);
  // With a wildcard target each copy stands alone: BIG.TXT fails, OLD.TXT and SMALL.TXT still go
  // through, so two are counted. With a single target the parts are joined, and once the first
  // does not fit the others are refused too, however small they are.
  const struct {
    const char* line;
    Lines printed;
    const char* reported;  // the host's reason in the log
  } steps[] = {
      {"COPY BIG.TXT NEW.TXT", {"Access denied", "        0 file(s) copied"}, "COPY BIG.TXT: host: "},
      {"COPY BIG.TXT OLD.TXT", {"Access denied", "        0 file(s) copied"}, "COPY BIG.TXT: host: "},
      {"COPY *.TXT *.BAK",
       {"BIG.TXT", "Access denied", "OLD.TXT", "SMALL.TXT", "        2 file(s) copied"},
       "COPY BIG.TXT: host: "},
      {"COPY *.TXT ONE.TXT", {"BIG.TXT", "Access denied", "OLD.TXT", "Access denied", "SMALL.TXT", "Access denied",
                              "        0 file(s) copied"},
       "COPY BIG.TXT: host: "},
      {"COPY *.TXT OLD.BAK", {"BIG.TXT", "Access denied", "OLD.TXT", "Access denied", "SMALL.TXT", "Access denied",
                              "        0 file(s) copied"},
       "COPY BIG.TXT: host: "},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    EXPECT_EQ(run(step.line), step.printed);
    // Exactly one report for each command, even where three parts are refused: only the first
    // failure comes from the host.
    EXPECT_EQ(console.reports, Lines{step.reported + tooLarge});
    console.reports.clear();
  }
  EXPECT_EQ(contents(c() / "old.txt"), "old");
  EXPECT_EQ(contents(c() / "old.bak"), "old");
  EXPECT_EQ(contents(c() / "SMALL.BAK"), "small");
  EXPECT_FALSE(fs::exists(c() / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(c() / "BIG.BAK"));
  EXPECT_FALSE(fs::exists(c() / "ONE.TXT"));
  // The five are the four files made above and SMALL.BAK. OLD.BAK was there before and is not
  // counted twice.
  EXPECT_EQ(std::distance(fs::directory_iterator(c()), fs::directory_iterator()), 5);  // no temporary left
}

// A read-only file (no write permission for anyone) is neither removed,
// renamed nor written over, and a source that cannot be read leaves no target.
TEST_F(CommandInterpreterTest, ReadOnlyFilesAndUnreadableSourcesAreRefused) {
  put(c() / "ro.txt", "kept");
  put(c() / "a.txt", "A");
  // Replaces all permissions by read for everyone, so the owner running the test loses the right
  // to write too.
  fs::permissions(c() / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The last pattern finds both files. The refusal of RO.TXT does not end the command, so A.TXT is
  // deleted all the same.
  const struct {
    const char* line;
    Lines printed;
  } steps[] = {
      {"COPY A.TXT RO.TXT", {"Access denied", "        0 file(s) copied"}},
      {"REN RO.TXT NEW.TXT", {"Access denied"}},
      {"DEL RO.TXT", {"Access denied"}},
      {"DEL *.TXT", {"Access denied"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    EXPECT_EQ(run(step.line), step.printed);
  }
  EXPECT_EQ(contents(c() / "ro.txt"), "kept");
  EXPECT_FALSE(fs::exists(c() / "a.txt"));  // DEL *.TXT removed the other
  EXPECT_FALSE(fs::exists(c() / "NEW.TXT"));

  // The rest needs a host that has this file. Where it is absent the test counts as skipped, but
  // the checks above have run by then.
  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc/version";
  ASSERT_TRUE(drives->mapDrive('P', "/proc"));
  EXPECT_EQ(run("COPY P:VERSION V.TXT"), (Lines{"Access denied", "        0 file(s) copied"}));
  EXPECT_FALSE(fs::exists(c() / "V.TXT"));
}

TEST_F(CommandInterpreterTest, DeletesAndAsksBeforeDeletingEverything) {
  put(c() / "a.txt", "A");
  put(c() / "b.dat", "B");
  put(c() / "c.dat", "C");
  fs::create_directories(c() / "keep");
  EXPECT_EQ(run("DEL A.TXT"), Lines{});
  EXPECT_FALSE(fs::exists(c() / "a.txt"));
  EXPECT_EQ(run("ERASE A.TXT"), Lines{"File not found"});
  // The x is neither echoed nor taken as an answer, so the printed question ends in N alone.
  console.type("xn");  // a key that is no answer is passed over
  EXPECT_EQ(run("DEL *.*"), (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?N"}));
  EXPECT_TRUE(fs::exists(c() / "b.dat"));
  console.type("y");
  // A single dot means the whole directory and asks the same question as *.*. The small y is
  // accepted and echoed as a capital, and the directory KEEP is left alone.
  EXPECT_EQ(run("DEL ."), (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?Y"}));
  EXPECT_FALSE(fs::exists(c() / "b.dat"));
  EXPECT_FALSE(fs::exists(c() / "c.dat"));
  EXPECT_TRUE(fs::is_directory(c() / "keep"));
  EXPECT_EQ(run("DEL ..\\OUTSIDE.TXT"), Lines{"File not found"});
  EXPECT_EQ(contents(base_ / "outside.txt"), "secret");
}

// A pipe is no file for any command, so none of them waits on it.
TEST_F(CommandInterpreterTest, APipeIsNoFile) {
  // Opening a pipe waits until its other end is opened, which never happens here. A command that
  // tried it would hang, so the whole test runs under a deadline.
  const support::Deadline deadline(10);
  put(c() / "a.txt", "A");
  put(c() / "b.txt", "B");
  ASSERT_EQ(::mkfifo((c() / "pipe.txt").c_str(), 0600), 0);
  // As a source the pipe is not found, and as a target it is refused, in a join once for each
  // part. DIR does not list it. It still blocks its name, so REN cannot give that name to A.TXT.
  const struct {
    const char* line;
    Lines printed;
  } steps[] = {
      {"TYPE PIPE.TXT", {"File not found - PIPE.TXT"}},
      {"COPY A.TXT PIPE.TXT", {"Access denied", "        0 file(s) copied"}},
      {"COPY *.TXT PIPE.TXT", {"A.TXT", "Access denied", "B.TXT", "Access denied", "        0 file(s) copied"}},
      {"COPY PIPE.TXT NEW.TXT", {"File not found - PIPE.TXT", "        0 file(s) copied"}},
      {"DEL PIPE.TXT", {"File not found"}},
      {"REN PIPE.TXT NEW.TXT", {"Duplicate file name or file not found"}},
      {"REN A.TXT PIPE.TXT", {"Duplicate file name or file not found"}},
      {"DIR /B", {"A.TXT", "B.TXT"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    EXPECT_EQ(run(step.line), step.printed);
  }
  EXPECT_TRUE(fs::is_fifo(c() / "pipe.txt"));
  EXPECT_FALSE(fs::exists(c() / "NEW.TXT"));
  EXPECT_EQ(contents(c() / "a.txt"), "A");
}

// NUL takes what is copied to it and gives an empty file; the other
// devices are never ready; no command makes a host file of a device name.
TEST_F(CommandInterpreterTest, DeviceNames) {
  put(c() / "a.txt", "A");
  put(c() / "b.txt", "B");
  fs::create_directories(c() / "sub");
  const struct {
    const char* line;
    Lines printed;
  } steps[] = {
      {"COPY A.TXT NUL", {"        1 file(s) copied"}},
      {"COPY A.TXT sub\\nul.txt", {"        1 file(s) copied"}},
      {"COPY *.TXT NUL", {"A.TXT", "B.TXT", "        1 file(s) copied"}},
      {"COPY *.TXT *.NUL", {"A.TXT", "B.TXT", "        2 file(s) copied"}},
      {"COPY A.TXT COM1", {"Not ready error writing device COM1", "        0 file(s) copied"}},
      {"COPY A.TXT SUB\\lpt1.dat", {"Not ready error writing device LPT1", "        0 file(s) copied"}},
      {"COPY A.TXT NONE\\NUL", {"Access denied", "        0 file(s) copied"}},
      {"COPY NUL EMPTY.TXT", {"        1 file(s) copied"}},
      {"COPY NUL SUB", {"        1 file(s) copied"}},
      {"COPY PRN X.TXT", {"Not ready error reading device PRN", "        0 file(s) copied"}},
      {"COPY NUL*.* X.TXT", {"File not found - NUL*.*", "        0 file(s) copied"}},
      {"TYPE NUL", {}},
      {"TYPE sub\\con.txt", {"Not ready error reading device CON"}},
      {"DEL NUL", {"File not found"}},
      {"DEL SUB\\AUX.TXT", {"File not found"}},
      {"REN A.TXT NUL", {"Duplicate file name or file not found"}},
      {"REN A.TXT com2.txt", {"Duplicate file name or file not found"}},
      {"REN NUL X.TXT", {"Duplicate file name or file not found"}},
      {"DIR /B NUL.TXT", {"File not found"}},
      {"MD AUX", {"Unable to create directory"}},
      {"CD NUL", {"Invalid directory"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    EXPECT_EQ(run(step.line), step.printed);
  }
  EXPECT_EQ(contents(c() / "EMPTY.TXT"), "");
  EXPECT_EQ(contents(c() / "a.txt"), "A");
  // Looks through the subdirectories too, since several steps copy to or from a device name inside
  // SUB.
  for (const auto& entry : fs::recursive_directory_iterator(c())) {
    EXPECT_FALSE(dos_names::deviceNamed(entry.path().filename().string())) << entry.path();
  }
}

TEST_F(CommandInterpreterTest, RenamesFiles) {
  put(c() / "a.txt", "A");
  put(c() / "b.txt", "B");
  put(c() / "longfilename.txt", "L");
  // The new name is stored on the host in the case it was typed in. Names are still compared
  // without regard to case, which is why FIRST.TXT is a duplicate in the next command.
  EXPECT_EQ(run("REN A.TXT First.Txt"), Lines{});
  EXPECT_EQ(contents(c() / "First.Txt"), "A");
  EXPECT_EQ(run("RENAME B.TXT FIRST.TXT"), Lines{"Duplicate file name or file not found"});
  EXPECT_EQ(run("REN NONE.TXT X.TXT"), Lines{"Duplicate file name or file not found"});
  // The new name must be a plain name; a path in it is refused, so REN cannot move a file.
  EXPECT_EQ(run("REN B.TXT SUB\\B.TXT"), Lines{"Invalid parameter"});
  // With a pattern the new names are made from the upper-case short names. First.Txt becomes
  // FIRST.OLD, and longfilename.txt loses its long name and becomes LONGFI~1.OLD.
  EXPECT_EQ(run("REN *.TXT *.OLD"), Lines{});
  EXPECT_EQ(contents(c() / "FIRST.OLD"), "A");
  EXPECT_EQ(contents(c() / "B.OLD"), "B");
  EXPECT_EQ(contents(c() / "LONGFI~1.OLD"), "L");
  EXPECT_EQ(run("REN ..\\OUTSIDE.TXT MINE.TXT"), Lines{"Duplicate file name or file not found"});
  EXPECT_EQ(contents(base_ / "outside.txt"), "secret");
}

TEST_F(CommandInterpreterTest, MakesAndRemovesDirectories) {
  put(c() / "full" / "file.txt", "x");
  EXPECT_EQ(run("MD New"), Lines{});
  EXPECT_TRUE(fs::is_directory(c() / "New"));
  EXPECT_EQ(run("MKDIR NEW"), Lines{"Unable to create directory"});
  // Only the last directory of a path is made; a parent that does not exist is an error.
  EXPECT_EQ(run("MD NODIR\\X"), Lines{"Unable to create directory"});
  EXPECT_EQ(run("MD ..\\ESCAPED"), Lines{"Unable to create directory"});
  EXPECT_EQ(run("RD FULL"), (Lines{"Invalid path, not directory,", "or directory not empty"}));
  EXPECT_EQ(run("RD FULL\\FILE.TXT"), (Lines{"Invalid path, not directory,", "or directory not empty"}));
  EXPECT_EQ(run("CD NEW"), Lines{});
  // The full path names the directory that CD has just entered. It has to be left again before
  // RMDIR below can remove it.
  EXPECT_EQ(run("RD \\NEW"), Lines{"Attempt to remove current directory - \\NEW"});
  EXPECT_EQ(run("RD \\"), Lines{"Attempt to remove current directory - \\"});
  EXPECT_EQ(run("CD .."), Lines{});
  EXPECT_EQ(run("RMDIR NEW"), Lines{});
  EXPECT_FALSE(fs::exists(c() / "New"));
  EXPECT_FALSE(fs::exists(base_ / "ESCAPED"));
}

TEST_F(CommandInterpreterTest, EchoSetVerRemAndCls) {
  // The order matters, because ECHO and SET keep their state from line to line. Bare ECHO tells
  // the state, while "ECHO." prints an empty line. SET turns the variable's name into capitals,
  // and a name with nothing after the equals sign is removed.
  const struct {
    const char* line;
    Lines printed;
  } cases[] = {
      {"ECHO hello  world", {"hello  world"}},
      {"echo", {"ECHO is on"}},
      {"ECHO.", {""}},
      {"ECHO OFF", {}},
      {"ECHO", {"ECHO is off"}},
      {"ECHO on", {}},
      {"REM nothing at all", {}},
      {"VER", {"", "KEMT DOS Version 5.00", ""}},
      {"SET", {"COMSPEC=C:\\COMMAND.COM"}},
      {"SET path=C:\\BIN", {}},
      {"SET", {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\BIN"}},
      {"SET PATH=", {}},
      {"SET", {"COMSPEC=C:\\COMMAND.COM"}},
      {"SET NOEQUALS", {"Syntax error"}},
      {"FORMAT C:", {"Bad command or file name"}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.line), c.printed) << c.line;
  EXPECT_EQ(run("CLS"), Lines{});
  EXPECT_EQ(console.clears, 1);
  // The interpreter changed only its own copy of the environment.
  run("SET KEPT=1");
  EXPECT_EQ(environment.get("KEPT"), std::nullopt);
}

TEST_F(CommandInterpreterTest, HostCommandsRunOnlyWhenAllowed) {
  fs::create_directories(c() / "sub");
  EXPECT_EQ(run("touch made-by-host"), Lines{"Bad command or file name"});
  // ECHO is one of the interpreter's own commands, so the rest of the line, with its > sign, is
  // plain text to print.
  EXPECT_EQ(run("echo hi > made-by-host"), Lines{"hi > made-by-host"});  // no redirection
  EXPECT_FALSE(fs::exists(c() / "made-by-host"));

  hostCommands = HostCommands::Allowed;
  // An interpreter already exists from the lines above, so a new one has to be made with the
  // changed setting.
  startAgain();
  EXPECT_EQ(run("CD SUB"), Lines{});
  // A host command starts in the host folder of the current DOS directory, so CD decides where it
  // works.
  EXPECT_EQ(run("pwd"), Lines{(c() / "sub").string()});
  // The exit status 3 prints nothing. The tab in the host's output fills up to column 8, so "two"
  // is followed by five blanks.
  EXPECT_EQ(run("printf 'one\\ntwo\\tx\\n'; exit 3"), (Lines{"one", "two     x"}));
  EXPECT_EQ(run("touch made-by-host"), Lines{});
  EXPECT_TRUE(fs::exists(c() / "sub" / "made-by-host"));
}

TEST_F(CommandInterpreterTest, RunsWithACommandTail) {
  fs::create_directories(c() / "sub");
  ASSERT_TRUE(drives->changeDirectory("SUB"));
  // With /C the rest of the text runs as one line and the call returns without a prompt. The
  // change of directory remains, because it is kept in the drives.
  shell().run("/C cd ..");
  EXPECT_EQ(drives->currentDirectoryText(), "C:\\");
  shell().run("/c ECHO done");
  EXPECT_EQ(console.take(), Lines{"done"});
}

TEST_F(CommandInterpreterTest, ThePromptReadsLinesUntilExit) {
  fs::create_directories(c() / "sub");
  console.type("cdx\b sub\r");   // Backspace takes back the x
  // ESC prints a backslash and starts a new row without a new prompt, so "echo hi" stands alone on
  // its row in the expected text.
  console.type("junk\x1b");      // ESC drops the line
  console.keys.emplace_back(std::string("\0H", 2));  // an extended key does nothing
  // The second Enter sends an empty line. It brings just another prompt, without the blank row
  // that follows a command.
  console.type("echo hi\r\r");
  console.type("exit\r");
  console.type("echo after\r");  // left for whoever reads keys next
  shell().run("");
  EXPECT_EQ(console.take(),
            (Lines{"C:\\>cd sub", "", "C:\\SUB>junk\\", "echo hi", "hi", "", "C:\\SUB>", "C:\\SUB>exit"}));
  EXPECT_EQ(drives->currentDirectoryText(), "C:\\SUB");
  // "echo after" and its Enter are 11 keys. All of them are still there, so the prompt read
  // nothing beyond the Enter after exit.
  EXPECT_EQ(console.keys.size(), 11u);
}

TEST_F(CommandInterpreterTest, ThePromptTakesAtMostALineOfKeys) {
  // Far more keys than a line holds. Those past the limit are dropped and do not spill into the
  // next line, yet the Enter after them still ends this one.
  console.type("ECHO " + std::string(200, 'x') + "\rEXIT\r");
  shell().run("");
  const Lines printed = console.take();
  ASSERT_GE(printed.size(), 2u);
  // "ECHO " takes 5 of the MAX_LINE_BYTES, and the rest is left for the x's. The prompt itself
  // does not count towards the limit.
  EXPECT_EQ(printed[0], "C:\\>ECHO " + std::string(CommandInterpreter::MAX_LINE_BYTES - 5, 'x'));
  EXPECT_EQ(printed[1], std::string(CommandInterpreter::MAX_LINE_BYTES - 5, 'x'));
}

}  // namespace
}  // namespace kemt
