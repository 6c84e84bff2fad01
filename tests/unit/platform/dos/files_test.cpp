/*
 * Checks numbered file access and DOS name lookup against real host files in a scratch folder. The
 * fixture stacks that folder, a Drives over its root and a DosFiles over the Drives, so a test can
 * place host files, open them under DOS names and then look at what the host holds. The readers
 * are checked against tables of short texts, and also step by step beside WholeFileReader, a plain
 * model that works on the same bytes in memory. The writing tests look at the host both before and
 * after the close, because an old file is replaced, and a buffered write may fail, only then. File
 * numbers stay taken until they are closed, so loops that reuse a number close it in every round.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/files.h"
#include "platform/dos/drives.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

namespace fs = std::filesystem;

using support::readHostFile;
using support::writeHostFile;

// A fresh directory for one test, removed with everything in it afterwards.
// The files of the test live in root(); base() is its parent, so that a test
// can place a file just outside the root.
class TempDir {
 public:
  // Creating root() makes base() too if it is not there yet. scratch_ is a member and so is
  // already built when this body asks for its path.
  TempDir() { fs::create_directories(root()); }

  fs::path base() const { return scratch_.path(); }
  fs::path root() const { return base() / "root"; }

 private:
  support::ScratchFolder scratch_{"files_test"};
};

// The names are sorted because a directory is listed in no particular order. The order is by byte
// value, so capitals come first: "NEW.TXT" before "out.txt". Directories and names that a DOS
// listing would hide are included, which lets the tests notice a stray working file.
std::vector<std::string> entriesOf(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The fixture gives a test an empty root with a Drives and a DosFiles working on it. The helpers
// that open and read go by file number 1; tests that need more files choose other numbers
// themselves.
class PlatformFiles : public ::testing::Test {
 protected:
  // Creates a file in the root under its host name.
  void put(const std::string& hostName, std::string_view bytes) {
    writeHostFile(dir.root() / hostName, bytes);
  }
  std::string contents(const std::string& hostName) { return readHostFile(dir.root() / hostName); }

  // Opens the bytes as input file 1.
  void openInput(std::string_view bytes) {
    put("in.txt", bytes);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and its reads then fail as well.
    ASSERT_TRUE(files.open(1, "IN.TXT", FileMode::Input));
  }

  // Calls the reader until it gives nullopt and collects the values. An empty string is a value
  // and does not end the loop, so blank lines are kept. At most 101 values are gathered, more than
  // the tables that use this expect, so a runaway reader shows as a mismatch instead of a hang.
  template <typename Read>
  std::vector<std::string> readAll(Read read) {
    std::vector<std::string> result;
    while (auto value = read()) {
      result.push_back(*value);
      if (result.size() > 100) break;  // a reader that never reaches the end
    }
    return result;
  }
  std::vector<std::string> allLines() {
    return readAll([&] { return files.readLine(1); });
  }
  std::vector<std::string> allItems() {
    return readAll([&] { return files.readItem(1); });
  }
  std::vector<std::string> allNumberItems() {
    return readAll([&] { return files.readNumberItem(1); });
  }

  // The order of these three members matters: paths is built from dir and files from paths. They
  // are destroyed the other way round, so files goes before the folder it works in is removed.
  TempDir dir;
  Drives paths{dir.root()};
  DosFiles files{paths};
};

using Lines = std::vector<std::string>;

struct ReadCase {
  std::string bytes;
  Lines expected;
};

TEST_F(PlatformFiles, LinesEndAtCrCrLfOrLoneLf) {
  // Some literals are split after \x1A because a hex escape swallows every hex digit that follows
  // it: in "\x1Acd" the c and d would become part of the escape.
  const ReadCase cases[] = {
      {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"last line", {"last line"}},
      {"x\r\n", {"x"}},  // the final line end does not start another line
      {"\r\n", {""}},
      {"", {}},
      {"  blanks kept , and commas\r\n", {"  blanks kept , and commas"}},
      {"ab\x1A" "cd\r\nef", {"ab"}},
      {"\x1A" "after the end", {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    openInput(c.bytes);
    EXPECT_EQ(allLines(), c.expected);
    EXPECT_TRUE(files.atEnd(1));
    // Number 1 must be free again, since openInput in the next round would be refused while it is
    // in use.
    files.close(1);
  }
}

TEST_F(PlatformFiles, ByteTwentySixEndsTheTextButNotTheLength) {
  const std::string bytes = "one\r\ntwo\x1A" "three\r\n";
  openInput(bytes);
  // The length counts all 16 bytes, byte 26 and what follows it included, while the readers see
  // only the first 8, "one", CR, LF and "two".
  EXPECT_EQ(files.length(1), std::int64_t(bytes.size()));
  EXPECT_EQ(files.readLine(1), "one");
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readLine(1), "two");
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(files.readLine(1), std::nullopt);
  EXPECT_EQ(files.readItem(1), std::nullopt);
  EXPECT_EQ(files.readNumberItem(1), std::nullopt);
  EXPECT_EQ(files.length(1), std::int64_t(bytes.size()));
}

// Blanks before an item are dropped but those inside it stay, so "first words here" is one item. A
// comma or a line end closes the item and is consumed with it.
TEST_F(PlatformFiles, ItemsEndAtCommasAndLineEnds) {
  const ReadCase cases[] = {
      {"  a,   b,c\r\nd", {"a", "b", "c", "d"}},
      {"x\ny\rz\r\n", {"x", "y", "z"}},
      {"   lead", {"lead"}},
      {"first words here,second\r\n", {"first words here", "second"}},
      {"p\x1Aq", {"p"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    openInput(c.bytes);
    EXPECT_EQ(allItems(), c.expected);
    EXPECT_TRUE(files.atEnd(1));
    files.close(1);
  }
}

// A font file: a title line, a description line and one long line of glyph rows.
TEST_F(PlatformFiles, ReadsThreeItemsOfAFontFile) {
  std::string glyphs;
  // With 12000 characters the third item runs well past the first 4 KB filling of the reading
  // buffer, so it has to be pieced together from more than one filling.
  for (int i = 0; i < 12000; ++i) glyphs.push_back(i % 7 == 0 ? '#' : '.');
  openInput("Plain 8x16 font; codes 32 to 127\r\nDrawn by hand\r\n" + glyphs + "\r\n");
  EXPECT_EQ(files.readItem(1), "Plain 8x16 font; codes 32 to 127");
  EXPECT_EQ(files.readItem(1), "Drawn by hand");
  const auto third = files.readItem(1);
  // The lines below dereference the optional, so the test must stop here if there is no item.
  ASSERT_TRUE(third);
  EXPECT_EQ(third->size(), glyphs.size());
  EXPECT_EQ(*third, glyphs);
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(files.readItem(1), std::nullopt);
}

// Unlike a plain item, a number item also ends at a blank, and both blanks and any run of line
// ends before it are skipped. The text comes back as it stands, so "&HFF" and "3.5E2" are not
// converted.
TEST_F(PlatformFiles, NumberItemsSkipBlanksAndLineEndsBefore) {
  const ReadCase cases[] = {
      {"  12 34,56\r\n\r\n   78\n-9", {"12", "34", "56", "78", "-9"}},
      {"1\r\n", {"1"}},
      {"\r\n\r\n  \n\r 5", {"5"}},
      {"   \r\n  \r\n", {}},  // only blanks and line ends: no item at all
      {"7\x1A" "8", {"7"}},
      {"3.5E2,&HFF\r", {"3.5E2", "&HFF"}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    openInput(c.bytes);
    EXPECT_EQ(allNumberItems(), c.expected);
    EXPECT_TRUE(files.atEnd(1));
    files.close(1);
  }
}

// The three readers share one position, so what one consumes decides where the next begins.
// Reading "20" also takes its CR LF, so readItem starts at "name"; the item "rest of it" takes its
// line end too, so readLine gets the whole last line.
TEST_F(PlatformFiles, ReadersMixOnOneFile) {
  openInput("10 20\r\nname, rest of it\r\nwhole line, with comma\r\n");
  EXPECT_EQ(files.readNumberItem(1), "10");
  EXPECT_EQ(files.readNumberItem(1), "20");
  EXPECT_EQ(files.readItem(1), "name");
  EXPECT_EQ(files.readItem(1), "rest of it");
  EXPECT_EQ(files.readLine(1), "whole line, with comma");
  EXPECT_TRUE(files.atEnd(1));
}

TEST_F(PlatformFiles, EmptyFileIsAtEndAtOnce) {
  openInput("");
  EXPECT_TRUE(files.atEnd(1));
  // An open empty file has length 0, which differs from the nullopt given for a number that is not
  // open.
  EXPECT_EQ(files.length(1), 0);
  EXPECT_EQ(files.readLine(1), std::nullopt);
  EXPECT_EQ(files.readItem(1), std::nullopt);
  EXPECT_EQ(files.readNumberItem(1), std::nullopt);
}

TEST_F(PlatformFiles, OutputTruncatesAnExistingFile) {
  put("out.txt", "old and much longer contents");
  ASSERT_TRUE(files.open(3, "OUT.TXT", FileMode::Output));
  // The length is that of the new contents, so it starts at 0 whatever the old file held, and it
  // counts written bytes before the close.
  EXPECT_EQ(files.length(3), 0);
  EXPECT_TRUE(files.write(3, "new"));
  EXPECT_EQ(files.length(3), 3);
  files.close(3);
  EXPECT_EQ(contents("out.txt"), "new");

  // Opening for output and closing without a write still empties the file.
  ASSERT_TRUE(files.open(3, "OUT.TXT", FileMode::Output));
  files.close(3);
  EXPECT_EQ(contents("out.txt"), "");
}

TEST_F(PlatformFiles, AppendCreatesThenAppends) {
  ASSERT_TRUE(files.open(2, "log.txt", FileMode::Append));
  EXPECT_TRUE(files.write(2, "first\r\n"));
  files.close(2);
  EXPECT_EQ(contents("log.txt"), "first\r\n");

  ASSERT_TRUE(files.open(2, "LOG.TXT", FileMode::Append));
  // Appending starts from the length already there: 7 bytes for "first" with CR LF, then 13 after
  // the 6 bytes of "second".
  EXPECT_EQ(files.length(2), 7);
  EXPECT_TRUE(files.write(2, "second"));
  EXPECT_EQ(files.length(2), 13);
  files.close(2);
  EXPECT_EQ(contents("log.txt"), "first\r\nsecond");
}

TEST_F(PlatformFiles, WriteToAnInputFileFails) {
  openInput("keep");
  EXPECT_FALSE(files.write(1, "x"));
  files.close(1);
  EXPECT_EQ(contents("in.txt"), "keep");
  EXPECT_FALSE(files.write(9, "x"));  // not open at all
}

TEST_F(PlatformFiles, MissingFileCannotBeOpenedForInput) {
  EXPECT_FALSE(files.open(1, "NOFILE.TXT", FileMode::Input));
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_FALSE(files.open(1, "NOFILE.TXT", FileMode::Binary));
  EXPECT_FALSE(fs::exists(dir.root() / "NOFILE.TXT"));  // opening for reading creates nothing
  EXPECT_TRUE(entriesOf(dir.root()).empty());
}

TEST_F(PlatformFiles, FileNumbersOutOfRangeOrInUseAreRefused) {
  put("a.txt", "A");
  put("b.txt", "B");
  for (const int number : {0, -1, 256, 1000}) {
    EXPECT_FALSE(files.open(number, "A.TXT", FileMode::Input)) << number;
    EXPECT_FALSE(files.isOpen(number)) << number;
  }
  ASSERT_TRUE(files.open(255, "A.TXT", FileMode::Input));
  // One file may be open under two numbers at once, and each has its own position: both read "A"
  // from the start below.
  ASSERT_TRUE(files.open(1, "A.TXT", FileMode::Input));
  EXPECT_FALSE(files.open(1, "B.TXT", FileMode::Input));
  EXPECT_FALSE(files.open(1, "C.TXT", FileMode::Output));
  EXPECT_FALSE(fs::exists(dir.root() / "C.TXT"));
  // The refused open left the first file in place.
  EXPECT_EQ(files.readLine(1), "A");
  EXPECT_EQ(files.readLine(255), "A");
}

TEST_F(PlatformFiles, CloseAllClosesAndFlushesEverything) {
  put("a.txt", "A");
  ASSERT_TRUE(files.open(1, "A.TXT", FileMode::Input));
  ASSERT_TRUE(files.open(2, "OUT.TXT", FileMode::Output));
  ASSERT_TRUE(files.open(255, "APP.TXT", FileMode::Append));
  EXPECT_TRUE(files.write(2, "written"));
  EXPECT_TRUE(files.write(255, "appended"));
  files.closeAll();
  for (const int number : {1, 2, 255}) EXPECT_FALSE(files.isOpen(number)) << number;
  EXPECT_EQ(contents("OUT.TXT"), "written");
  EXPECT_EQ(contents("APP.TXT"), "appended");
  // After closeAll the numbers act as if never opened: reads give nothing, writes fail, and number
  // 1 can be opened again.
  EXPECT_EQ(files.readLine(1), std::nullopt);
  EXPECT_FALSE(files.write(2, "more"));
  EXPECT_TRUE(files.open(1, "A.TXT", FileMode::Input));
}

TEST_F(PlatformFiles, ClosingAnUnopenedNumberIsHarmless) {
  put("a.txt", "A");
  ASSERT_TRUE(files.open(4, "A.TXT", FileMode::Input));
  // None of these is open, and all but 7 lie outside the range, so close must check the number
  // before using it to find a file. Number 4 must stay open through it.
  for (const int number : {7, 0, -3, 256, 100000}) files.close(number);
  EXPECT_TRUE(files.isOpen(4));
  files.close(4);
  files.close(4);
  EXPECT_FALSE(files.isOpen(4));
  EXPECT_TRUE(files.open(4, "A.TXT", FileMode::Input));
  EXPECT_TRUE(files.open(7, "A.TXT", FileMode::Input));
}

TEST_F(PlatformFiles, ReadersGiveNothingForOutputOrUnopenedNumbers) {
  ASSERT_TRUE(files.open(5, "OUT.TXT", FileMode::Output));
  ASSERT_TRUE(files.write(5, "line\r\n"));
  for (const int number : {5, 6}) {
    EXPECT_EQ(files.readLine(number), std::nullopt) << number;
    EXPECT_EQ(files.readItem(number), std::nullopt) << number;
    EXPECT_EQ(files.readNumberItem(number), std::nullopt) << number;
  }
  // nullopt tells an unopened number apart from an open file of length 0.
  EXPECT_EQ(files.length(6), std::nullopt);
}

TEST_F(PlatformFiles, ADirectoryIsNotAFile) {
  fs::create_directories(dir.root() / "sub");
  // The last two names lead to the root itself, so a name that ends at no file at all is covered
  // as well as a plain subdirectory.
  for (const char* name : {"SUB", "sub\\", ".", "\\"}) {
    SCOPED_TRACE(name);
    for (const FileMode mode :
         {FileMode::Input, FileMode::Binary, FileMode::Output, FileMode::Append}) {
      EXPECT_FALSE(files.open(1, name, mode));
      EXPECT_FALSE(files.isOpen(1));
    }
  }
  EXPECT_TRUE(fs::is_directory(dir.root() / "sub"));
}

// NUL is recognised in any case, with any extension, and behind a directory or drive as long as
// the directory exists. It opens in all four modes, has no host path and reads as an empty file,
// but takes writes only in the modes that write.
TEST_F(PlatformFiles, NulTakesWritesAndReadsAsEmptyOtherDevicesAreNeverReady) {
  fs::create_directories(dir.root() / "sub");
  const FileMode modes[] = {FileMode::Input, FileMode::Binary, FileMode::Output, FileMode::Append};
  for (const char* name : {"NUL", "nul.txt", "SUB\\Nul.Dat", "C:\\SUB\\NUL"}) {
    for (const FileMode mode : modes) {
      SCOPED_TRACE(std::string(name) + " in mode " + std::to_string(int(mode)));
      ASSERT_TRUE(files.open(1, name, mode));
      EXPECT_TRUE(files.atEnd(1));
      EXPECT_EQ(files.length(1), 0);
      EXPECT_EQ(files.hostPath(1), fs::path());
      EXPECT_EQ(files.readLine(1), std::nullopt);
      std::uint8_t bytes[4];
      EXPECT_EQ(files.readBytes(1, bytes), 0u);
      // More than the write buffer holds, which would go to the host at once.
      EXPECT_EQ(bool(files.write(1, std::string(100 * 1024, 'x'))), mode == FileMode::Output || mode == FileMode::Append);
      EXPECT_TRUE(files.close(1));
    }
  }
  for (const char* name : {"CON", "aux", "PRN.TXT", "COM1", "com4.dat", "LPT1", "sub\\lpt3.x"}) {
    for (const FileMode mode : modes) EXPECT_FALSE(files.open(1, name, mode)) << name << " in mode " << int(mode);
  }
  // A device in a folder that does not exist is a name that leads nowhere.
  EXPECT_FALSE(files.open(1, "NONE\\NUL", FileMode::Output));
  // None of the device names may leave a host file behind, although many were opened for output or
  // append.
  EXPECT_EQ(entriesOf(dir.root()), std::vector<std::string>{"sub"});
  EXPECT_TRUE(fs::is_empty(dir.root() / "sub"));
}

// The readers as they work on the whole file in memory: what reading
// through a buffer must give, whatever part of the file the buffer holds.
class WholeFileReader {
 public:
  // The readable text ends before the first byte 26. Without one, find gives npos, the largest
  // value, and min picks the size instead.
  explicit WholeFileReader(std::string bytes)
      : data_(std::move(bytes)), end_(std::min(data_.find(DosFiles::END_OF_TEXT), data_.size())) {}

  bool atEnd() const { return position_ >= end_; }
  // As the end is tested first, a final line end does not yield one more empty line, while a line
  // end standing alone in the middle yields an empty string.
  std::optional<std::string> line() {
    if (atEnd()) return std::nullopt;
    std::string taken = takeUntil("\r\n");
    skipLineEnd();
    return taken;
  }
  // If only blanks are left, the end test has already passed, so the result is an empty string and
  // not nullopt. numberItem differs here: it skips first and tests afterwards.
  std::optional<std::string> item() {
    if (atEnd()) return std::nullopt;
    while (!atEnd() && data_[position_] == ' ') ++position_;
    std::string taken = takeUntil(",\r\n");
    endItem();
    return taken;
  }
  // From "12 ,ab" this gives "12", then an empty item, then "ab". The blank ends "12" but is left
  // in place; the next call skips it and stops at once at the comma, which it consumes.
  std::optional<std::string> numberItem() {
    while (!atEnd() && (data_[position_] == ' ' || skipLineEnd())) {
      // One pass may skip a line end and also the blank right after it. If the line end was the
      // last of the text, this looks at byte 26 or at the string's closing zero, neither of which
      // is a blank, so the position does not run past the end.
      if (data_[position_] == ' ') ++position_;
    }
    if (atEnd()) return std::nullopt;
    std::string taken = takeUntil(" ,\r\n");
    endItem();
    return taken;
  }
  // Takes fewer bytes when the text ends sooner, and stops before byte 26 as the text readers do.
  // The subtraction cannot wrap because position_ never exceeds end_.
  std::string bytes(std::size_t count) {
    const std::string taken = data_.substr(position_, std::min(count, end_ - position_));
    position_ += taken.size();
    return taken;
  }

 private:
  // Stops on the ending character without consuming it; the callers decide how much of the ending
  // to take.
  std::string takeUntil(std::string_view stops) {
    const std::size_t begin = position_;
    while (!atEnd() && stops.find(data_[position_]) == std::string_view::npos) ++position_;
    return data_.substr(begin, position_ - begin);
  }
  // CR LF counts as one line end, but LF CR as two, since only a CR looks for a partner. Returns
  // whether anything was skipped, which numberItem uses as its loop condition.
  bool skipLineEnd() {
    if (atEnd() || (data_[position_] != '\r' && data_[position_] != '\n')) return false;
    if (data_[position_++] == '\r' && !atEnd() && data_[position_] == '\n') ++position_;
    return true;
  }
  // Consumes one comma or one line end, not both. After "x," at the end of a line, the line end
  // remains and the next item is empty. A blank that ended a number item stays too.
  void endItem() {
    if (!atEnd() && data_[position_] == ',') {
      ++position_;
    } else {
      skipLineEnd();
    }
  }

  // data_ must be declared before end_, because members are initialised in this order and end_ is
  // worked out from data_.
  std::string data_;
  std::size_t end_;
  std::size_t position_ = 0;
};

// Lines, items and bytes across the places where the reading buffer is
// filled again (after the first 4 KB, then every 64 KB): a CR LF split
// between two fillings, a byte 26 that starts one, lines longer than the
// buffer and random text, read in random order.
TEST_F(PlatformFiles, ReadingThroughTheBufferGivesWhatTheWholeFileHolds) {
  constexpr std::size_t FIRST_FILLING = 4 * 1024;
  constexpr std::size_t BUFFER_BYTES = 64 * 1024;
  std::string randomText;
  // The seeds are fixed and the generator's sequence is set by the C++ standard, so the texts and
  // the order of reads are the same in each run and a failure can be repeated.
  std::mt19937 textRandom(7);
  const std::string alphabet = "ab 1,.-\r\n";
  for (int i = 0; i < 300'000; ++i) randomText.push_back(alphabet[textRandom() % alphabet.size()]);
  std::string longItems;
  // 40,000 times 7 bytes makes 280,000 bytes without a line end, more than four buffers in one
  // line.
  for (int i = 0; i < 40'000; ++i) longItems += "12 ,ab ";
  std::vector<std::string> texts = {longItems + "\r\n" + longItems, randomText, randomText + "\x1A" + randomText};
  for (const std::size_t filling : {FIRST_FILLING, FIRST_FILLING + BUFFER_BYTES}) {
    // One byte short of the boundary, 4095 or 69,631 characters, so that the next byte is the last
    // of a filling. A CR put there has its LF at the start of the next filling, and with "a" there
    // the byte 26 comes first in the new one.
    const std::string filler(filling - 1, 'x');
    texts.push_back(filler + "\r\nnext line\r\n");
    texts.push_back(filler + "\r\r\n 5 \r\n");
    texts.push_back(filler + "a\x1A" "after the end");
    texts.push_back(filler + "\n" + std::string(BUFFER_BYTES - 1, 'y') + "\r" + filler + "\r\n");
  }
  for (std::size_t text = 0; text < texts.size(); ++text) {
    for (const unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE("text " + std::to_string(text) + ", seed " + std::to_string(seed));
      openInput(texts[text]);
      WholeFileReader expected(texts[text]);
      std::mt19937 random(seed);
      // The model decides when the text is used up. Should the step limit stop the loop earlier,
      // the atEnd check after it fails, so a text cannot be left half read unnoticed.
      for (int step = 0; step < 100'000 && !expected.atEnd(); ++step) {
        switch (random() % 4) {
          case 0:
            ASSERT_EQ(files.readLine(1), expected.line());
            break;
          case 1:
            ASSERT_EQ(files.readItem(1), expected.item());
            break;
          case 2:
            ASSERT_EQ(files.readNumberItem(1), expected.numberItem());
            break;
          default: {
            // From 0 up to 65,545 bytes, so a read may ask for nothing or for more than a whole
            // buffer.
            const std::size_t wanted = random() % (BUFFER_BYTES + 10);
            std::vector<std::uint8_t> bytes(wanted);
            // readBytes is given the vector at its full size, and the count it returns then cuts
            // off the part that was not filled.
            bytes.resize(files.readBytes(1, bytes));
            ASSERT_EQ(std::string(bytes.begin(), bytes.end()), expected.bytes(wanted));
          }
        }
        ASSERT_EQ(files.atEnd(1), expected.atEnd());
      }
      EXPECT_TRUE(files.atEnd(1));
      files.close(1);
    }
  }
  // A read that takes just what the buffer held leaves the rest to come.
  for (const std::size_t filling : {FIRST_FILLING, FIRST_FILLING + BUFFER_BYTES}) {
    // The first read asks for exactly 4096 or 69,632 bytes, which leaves the buffer empty but not
    // the file; atEnd must not take the one for the other.
    openInput(std::string(filling, 'x') + "rest\r\n");
    std::vector<std::uint8_t> first(filling);
    EXPECT_EQ(files.readBytes(1, first), filling);
    EXPECT_FALSE(files.atEnd(1));
    EXPECT_EQ(files.readLine(1), "rest");
    files.close(1);
  }
}

// An input file reads the file as it was when opened: bytes added to it
// later and contents that replace it are not seen.
TEST_F(PlatformFiles, InputReadsTheFileAsItWasOpened) {
  openInput("one\r\ntwo\r\n");
  // Number 1 stays open while the same file is first appended to and then replaced. Both lines and
  // the length of 10 must still be those of the moment it was opened.
  ASSERT_TRUE(files.open(2, "IN.TXT", FileMode::Append));
  EXPECT_TRUE(files.write(2, "three\r\n"));
  EXPECT_TRUE(files.close(2));
  ASSERT_TRUE(files.open(2, "IN.TXT", FileMode::Output));
  EXPECT_TRUE(files.write(2, "new\r\n"));
  EXPECT_TRUE(files.close(2));
  EXPECT_EQ(allLines(), (Lines{"one", "two"}));
  EXPECT_EQ(files.length(1), 10);
  EXPECT_EQ(contents("in.txt"), "new\r\n");
}

TEST_F(PlatformFiles, OutputReplacesTheOldFileWhenClosed) {
  put("out.txt", "old contents");
  fs::permissions(dir.root() / "out.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(files.open(3, "OUT.TXT", FileMode::Output));
  EXPECT_TRUE(files.write(3, "new"));
  // Until it is closed the old file is there whole, and a listing shows nothing else.
  EXPECT_EQ(contents("out.txt"), "old contents");
  const auto listed = paths.list("*.*", ListingKinds::FilesAndDirectories);
  ASSERT_TRUE(listed);
  // front() below needs an entry, so the test stops here if the count is wrong.
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().shortName, "OUT.TXT");
  EXPECT_TRUE(files.close(3));
  EXPECT_EQ(contents("out.txt"), "new");
  EXPECT_EQ(entriesOf(dir.root()), std::vector<std::string>{"out.txt"});
  // The replacement has to take over the permissions of the old file, here 0640, and not those a
  // newly made file would get.
  EXPECT_EQ(fs::status(dir.root() / "out.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A new file is there from the moment it is opened, empty.
  ASSERT_TRUE(files.open(3, "NEW.TXT", FileMode::Output));
  EXPECT_TRUE(paths.findExisting("NEW.TXT"));
  EXPECT_EQ(contents("NEW.TXT"), "");
  EXPECT_TRUE(files.write(3, "made"));
  files.closeAll();
  EXPECT_EQ(contents("NEW.TXT"), "made");
  EXPECT_EQ(entriesOf(dir.root()), (std::vector<std::string>{"NEW.TXT", "out.txt"}));
}

// Replacing the name by a new file would turn the link into a plain file and cut the second name
// off from real.txt. So the link must survive, the contents must show under the other name, and
// the link count must stay 2.
TEST_F(PlatformFiles, WritingThroughALinkOrASecondNameReachesTheOneFile) {
  put("real.txt", "old");
  fs::create_symlink("real.txt", dir.root() / "link.txt");
  ASSERT_TRUE(files.open(1, "LINK.TXT", FileMode::Output));
  EXPECT_TRUE(files.write(1, "through the link"));
  EXPECT_TRUE(files.close(1));
  EXPECT_TRUE(fs::is_symlink(dir.root() / "link.txt"));
  EXPECT_EQ(contents("real.txt"), "through the link");

  fs::create_hard_link(dir.root() / "real.txt", dir.root() / "second.txt");
  ASSERT_TRUE(files.open(1, "SECOND.TXT", FileMode::Output));
  EXPECT_TRUE(files.write(1, "one file, two names"));
  EXPECT_TRUE(files.close(1));
  EXPECT_EQ(contents("real.txt"), "one file, two names");
  EXPECT_EQ(fs::hard_link_count(dir.root() / "second.txt"), 2u);
  EXPECT_EQ(entriesOf(dir.root()), (std::vector<std::string>{"link.txt", "real.txt", "second.txt"}));
}

// As when the file is emptied in place: a picture saved over its own template
// finds the template empty, and so does every number that opens it later.
TEST_F(PlatformFiles, AFileOpenForOutputReadsAsEmpty) {
  put("pic.bin", std::string(100, 'p'));
  ASSERT_TRUE(files.open(1, "PIC.BIN", FileMode::Binary));
  ASSERT_TRUE(files.open(3, "PIC.BIN", FileMode::Input));
  // From here on the readers differ by mode: number 1, opened as Binary, reads nothing although
  // its length stays 100, while number 3, opened as Input, still reads the old bytes.
  ASSERT_TRUE(files.open(2, "PIC.BIN", FileMode::Output));
  std::array<std::uint8_t, 10> bytes;
  EXPECT_EQ(files.readBytes(1, bytes), 0u);
  EXPECT_EQ(files.length(1), 100);
  EXPECT_EQ(files.readBytes(3, bytes), 10u);  // an input file holds what it opened
  // A later open must also find the file empty, though number 2 has written nothing and is not
  // closed yet.
  for (const FileMode mode : {FileMode::Binary, FileMode::Input}) {
    ASSERT_TRUE(files.open(4, "PIC.BIN", mode));
    EXPECT_TRUE(files.atEnd(4));
    EXPECT_EQ(files.length(4), 0);
    EXPECT_EQ(files.readBytes(4, bytes), 0u);
    files.close(4);
  }
  EXPECT_TRUE(files.write(2, "new"));
  EXPECT_TRUE(files.close(2));
  EXPECT_EQ(contents("pic.bin"), "new");
  ASSERT_TRUE(files.open(4, "PIC.BIN", FileMode::Input));
  EXPECT_EQ(files.readLine(4), "new");
}

// A file no one may write by its permission bits is read-only, even to root.
TEST_F(PlatformFiles, AReadOnlyFileIsOnlyRead) {
  put("ro.txt", "kept");
  fs::permissions(dir.root() / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The host lets root write whatever the permission bits say, so this refusal has to come from
  // looking at the bits and not from a failed open.
  EXPECT_FALSE(files.open(1, "RO.TXT", FileMode::Output));
  EXPECT_FALSE(files.open(1, "RO.TXT", FileMode::Append));
  ASSERT_TRUE(files.open(1, "RO.TXT", FileMode::Input));
  EXPECT_EQ(files.readLine(1), "kept");
}

TEST_F(PlatformFiles, AFailedWriteLeavesTheOldFileAndGivesTheHostsReason) {
  put("out.txt", "old contents");
  const std::string tooLarge = std::strerror(EFBIG);
  // Failing when the buffer is handed on, and failing only at the close;
  // writing anew and appending, which is cut back to where it began; and a
  // new file, which goes again.
  for (const char* name : {"OUT.TXT", "NEW.TXT"}) {
    for (const FileMode mode : {FileMode::Output, FileMode::Append}) {
      for (const std::size_t bytes : {std::size_t(100'000), std::size_t(10)}) {
        SCOPED_TRACE(testing::Message() << name << " mode " << int(mode) << " bytes " << bytes);
        // Both outcomes are declared outside the block so that they outlive the limit, which ends
        // with it; the checks below then run without it.
        std::optional<FileOutcome> written, closed;
        {
          support::FileSizeLimit limit(4);
          ASSERT_TRUE(files.open(3, name, mode));
          written = files.write(3, std::string(bytes, 'n'));
          closed = files.close(3);
        }
        // 100,000 bytes exceed the 64 KB buffer, so the write itself reaches the host and fails.
        // 10 bytes stay in the buffer, the write succeeds, and the close is the first to notice.
        EXPECT_EQ(bool(*written), bytes < 64 * 1024);
        if (!*written) {
          EXPECT_EQ(written->hostReason(), tooLarge);
        }
        // The close reports failure in both cases, with the same reason, so a caller that ignored
        // the result of the write still learns of it. The number is free again all the same.
        EXPECT_FALSE(*closed);
        EXPECT_EQ(closed->hostReason(), tooLarge);
        EXPECT_FALSE(files.isOpen(3));
        EXPECT_EQ(contents("out.txt"), "old contents");
        EXPECT_EQ(entriesOf(dir.root()), std::vector<std::string>{"out.txt"});
      }
    }
  }
  // The reason is empty where nothing failed, which includes closing a number that was not open.
  EXPECT_EQ(FileOutcome::success().hostReason(), "");
  EXPECT_EQ(files.close(9).hostReason(), "");
}

// A folder that takes no new entries while it lives: read-only for an
// ordinary user, immutable for root, whom permissions do not stop.
class LockedFolder {
 public:
  explicit LockedFolder(fs::path folder) : folder_(std::move(folder)) {
    if (::geteuid() == 0) {
      setImmutable(true);
    } else {
      fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }
  // The lock has to be undone, or the scratch folder could not be removed at the end of the test.
  ~LockedFolder() {
    if (::geteuid() == 0) {
      setImmutable(false);
    } else {
      fs::permissions(folder_, fs::perms::owner_all);
    }
  }
  // Whether a new entry is refused there; a file system may know no such flag.
  bool holds() const {
    // The probe is a real attempt to create a file, so any failure counts as refusal. O_EXCL makes
    // success mean that the file is new, so removing it takes away nothing the test had placed.
    const fs::path probe = folder_ / "probe";
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) return true;
    ::close(descriptor);
    ::unlink(probe.c_str());
    return false;
  }

 private:
  // The current flags are read first and only the one bit is changed, because the second call sets
  // them all. Errors are passed over here; the constructor's caller finds out through holds().
  void setImmutable(bool immutable) {
    const int descriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) return;
    int flags = 0;
    if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
    }
    ::close(descriptor);
  }

  fs::path folder_;
};

// As a plain write would: the old file is emptied and written where it is.
TEST_F(PlatformFiles, AFolderThatTakesNoNewFileIsWrittenInPlace) {
  put("out.txt", "old contents");
  // The lock is local to the test and so is released before the fixture's folder is removed, also
  // when the test is skipped. out.txt must be placed before it, as no new entry can be made
  // afterwards.
  const LockedFolder locked(dir.root());
  if (!locked.holds()) GTEST_SKIP() << "the folder could not be locked";
  ASSERT_TRUE(files.open(3, "OUT.TXT", FileMode::Output));
  EXPECT_TRUE(files.write(3, "new"));
  EXPECT_TRUE(files.close(3));
  EXPECT_EQ(contents("out.txt"), "new");
  // Writing in place needs a file that exists already, so a new name is refused here.
  EXPECT_FALSE(files.open(3, "NEW.TXT", FileMode::Output));
  EXPECT_EQ(entriesOf(dir.root()), std::vector<std::string>{"out.txt"});
}

// --- How DOS names find host files -----------------------------------------

TEST_F(PlatformFiles, NamesMatchHostFilesOfAnyCase) {
  put("os.os", "lower");
  fs::create_directories(dir.root() / "sub" / "Deep");
  writeHostFile(dir.root() / "sub" / "file.txt", "in sub");
  writeHostFile(dir.root() / "sub" / "Deep" / "x.dat", "deep");

  const struct {
    const char* dosName;
    fs::path hostPath;
  } cases[] = {
      {"OS.OS", "os.os"},
      {"Os.oS", "os.os"},
      {"SUB\\FILE.TXT", "sub/file.txt"},
      {"sub/file.txt", "sub/file.txt"},
      {"Sub\\File.Txt", "sub/file.txt"},
      {"SUB/DEEP\\X.DAT", "sub/Deep/x.dat"},
      {"SUB\\\\FILE.TXT", "sub/file.txt"},
      {"\\SUB\\FILE.TXT", "sub/file.txt"},  // the current directory is also the root
      {".\\SUB\\.\\FILE.TXT", "sub/file.txt"},
      {"SUB\\DEEP\\..\\FILE.TXT", "sub/file.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    // For a file that exists, both lookups must lead to the same host path, with the host's own
    // spelling. Slashes and backslashes may be mixed, doubled separators count as one, and "." and
    // ".." are resolved as long as they stay within the root.
    EXPECT_EQ(paths.findExisting(c.dosName), dir.root() / c.hostPath);
    EXPECT_EQ(paths.forWriting(c.dosName), dir.root() / c.hostPath);
  }
  ASSERT_TRUE(files.open(1, "SUB\\DEEP\\X.DAT", FileMode::Input));
  EXPECT_EQ(files.readLine(1), "deep");
  EXPECT_EQ(paths.findExisting("SUB\\NONE.TXT"), std::nullopt);
  EXPECT_EQ(paths.findExisting("NODIR\\FILE.TXT"), std::nullopt);
}

TEST_F(PlatformFiles, AnExactMatchWinsOverOtherCases) {
  // Three files whose names differ only in case need a host file system that tells case apart. By
  // byte value "DATA.TXT" sorts first, so it is the answer for "DATA.txt", which matches none
  // exactly.
  put("DATA.TXT", "upper");
  put("data.txt", "lower");
  put("Data.txt", "mixed");
  EXPECT_EQ(paths.findExisting("data.txt"), dir.root() / "data.txt");
  EXPECT_EQ(paths.findExisting("Data.txt"), dir.root() / "Data.txt");
  // No exact match: the same one every time, the first in name order.
  EXPECT_EQ(paths.findExisting("DATA.txt"), dir.root() / "DATA.TXT");
}

TEST_F(PlatformFiles, WritingReusesAnExistingFileOfOtherCase) {
  put("os.os", "old");
  for (const FileMode mode : {FileMode::Output, FileMode::Append}) {
    ASSERT_TRUE(files.open(1, "OS.OS", mode));
    EXPECT_TRUE(files.write(1, "new"));
    files.close(1);
  }
  EXPECT_EQ(entriesOf(dir.root()), std::vector<std::string>{"os.os"});
  // The output round replaces "old" by "new" and the append round adds a second "new", both in the
  // one file with the host's spelling.
  EXPECT_EQ(contents("os.os"), "newnew");
}

TEST_F(PlatformFiles, ANewFileKeepsItsNameAsWritten) {
  fs::create_directories(dir.root() / "sub");
  ASSERT_TRUE(files.open(1, "NewFile.Txt", FileMode::Output));
  // The directory is matched in any case, "SUB" finding "sub", while the new file's own name keeps
  // the letters it was given.
  ASSERT_TRUE(files.open(2, "SUB\\Made.DAT", FileMode::Append));
  files.closeAll();
  EXPECT_EQ(entriesOf(dir.root()), (std::vector<std::string>{"NewFile.Txt", "sub"}));
  EXPECT_EQ(entriesOf(dir.root() / "sub"), std::vector<std::string>{"Made.DAT"});
  // A file is written only in a directory that exists.
  EXPECT_EQ(paths.forWriting("NODIR\\NEW.TXT"), std::nullopt);
  EXPECT_FALSE(files.open(3, "NODIR\\NEW.TXT", FileMode::Output));
}

TEST_F(PlatformFiles, NothingAboveTheCurrentDirectoryIsReached) {
  writeHostFile(dir.base() / "outside.txt", "secret");
  fs::create_directories(dir.root() / "sub");
  // The third name goes down one level and up two, so it ends above the root. The last one climbs
  // out and would come back into the root, yet it is refused as well: leaving the root at any
  // point is enough.
  for (const char* name : {"..\\outside.txt", "../outside.txt", "SUB\\..\\..\\OUTSIDE.TXT",
                           "\\..\\outside.txt", "..\\root\\x.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(paths.findExisting(name), std::nullopt);
    EXPECT_EQ(paths.forWriting(name), std::nullopt);
    EXPECT_FALSE(files.open(1, name, FileMode::Input));
    EXPECT_FALSE(files.open(1, name, FileMode::Output));
  }
  EXPECT_EQ(readHostFile(dir.base() / "outside.txt"), "secret");
  EXPECT_EQ(entriesOf(dir.base()), (std::vector<std::string>{"outside.txt", "root"}));
}

TEST_F(PlatformFiles, EmptyNamesAndNamesWithNulAreRefused) {
  put("os.os", "x");
  // The explicit counts keep the bytes after the NUL, which a plain literal would lose. If the
  // name were cut at the NUL, withNul would become "OS.OS" and reach the existing os.os, so it
  // must be refused whole.
  const std::string withNul("OS.OS\0.TXT", 10);
  const std::string nulFirst("\0OS.OS", 6);
  for (const std::string& name : {std::string(), withNul, nulFirst, std::string("\\"),
                                  std::string("/")}) {
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(paths.forWriting(name), std::nullopt);
    EXPECT_FALSE(files.open(1, name, FileMode::Output));
    EXPECT_FALSE(files.open(1, name, FileMode::Input));
  }
  EXPECT_EQ(paths.findExisting(""), std::nullopt);
  EXPECT_EQ(paths.findExisting(withNul), std::nullopt);
  EXPECT_EQ(entriesOf(dir.root()), std::vector<std::string>{"os.os"});
}

}  // namespace
}  // namespace kemt
