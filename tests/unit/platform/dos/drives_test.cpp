// The DOS drives over host folders: short names that open their files,
// listings, one current directory per drive, and names that try to leave
// a drive's folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/dos/files.h"
#include "platform/dos/drives.h"
#include "tests/support/deadline.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_drives.h"

namespace kemt {
namespace {

namespace fs = std::filesystem;

// Each test starts with one drive, C, over the "c" folder below base_, with that folder's root as
// the current directory and no file number open. Drives turns DOS names into host paths, and
// DosFiles is built on it, so a test can ask both the same name and compare the answers. Tests
// that need a second drive map it themselves.
class DrivesTest : public testing::ScratchDrives {
 protected:
  DrivesTest() : ScratchDrives("drives_test") {
    paths = std::make_unique<Drives>(base_ / "c");
    files = std::make_unique<DosFiles>(*paths);
  }
  // The files go first, while the Drives object they were built from still exists.
  ~DrivesTest() override { files.reset(); }
  // A refused pattern fails the test here and then gives an empty list. A caller that expects
  // Names{} therefore checks that the pattern was accepted and matched nothing, which is a
  // different answer from std::nullopt.
  std::vector<std::string> shortNames(std::string_view pattern, ListingKinds kinds) {
    std::vector<std::string> names;
    const auto entries = paths->list(pattern, kinds);
    EXPECT_TRUE(entries) << pattern;
    if (entries) {
      for (const DirectoryEntry& entry : *entries) names.push_back(entry.shortName);
    }
    return names;
  }
  // Everything under the base folder, to show that nothing was made.
  std::vector<std::string> everything() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
      names.push_back(entry.path().lexically_relative(base_).string());
    }
    // The iterator gives its entries in no fixed order, so two snapshots can only be compared once
    // sorted. They hold names alone: a file whose contents changed would not show, and the tests
    // check contents separately.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<Drives> paths;
  std::unique_ptr<DosFiles> files;
};

using Names = std::vector<std::string>;

// An alias is made of the first six characters without blanks, then "~1", then the extension:
// "read me first.doc" becomes README~1.DOC. The alias and the long name, in any case, must lead to
// the same host file.
TEST_F(DrivesTest, ShortNamesOpenTheirFiles) {
  put(c() / "longfilename.txt", "long");
  put(c() / "Program Files" / "read me first.doc", "inner");
  EXPECT_EQ(shortNames("*.*", ListingKinds::FilesAndDirectories), (Names{"LONGFI~1.TXT", "PROGRA~1"}));
  const struct {
    const char* dosName;
    fs::path hostPath;
  } cases[] = {
      {"LONGFI~1.TXT", "longfilename.txt"},
      {"longfi~1.txt", "longfilename.txt"},
      {"longfilename.txt", "longfilename.txt"},
      {"LONGFILENAME.TXT", "longfilename.txt"},
      {"PROGRA~1\\README~1.DOC", "Program Files/read me first.doc"},
      {"C:\\Program Files\\READ ME FIRST.DOC", "Program Files/read me first.doc"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.dosName);
    // The path that comes back has the spelling of the host, not that of the question. For a file
    // that exists, looking it up and asking where to write it must agree, or writing under an
    // alias would make a second file.
    EXPECT_EQ(paths->findExisting(entry.dosName), c() / entry.hostPath);
    EXPECT_EQ(paths->forWriting(entry.dosName), c() / entry.hostPath);
  }
  ASSERT_TRUE(files->open(1, "PROGRA~1\\README~1.DOC", FileMode::Input));
  EXPECT_EQ(files->readLine(1), "inner");
  // Only one long name begins with LONGFI, so there is no second alias, and a number that was not
  // given out finds nothing.
  EXPECT_EQ(paths->findExisting("LONGFI~2.TXT"), std::nullopt);
}

// A name with a "~" may be an alias even where names that fit the 8.3 form
// crowd it: one that differs from another only in case gets an alias too.
TEST_F(DrivesTest, AliasesAreFoundAmongNamesThatFitTheShortForm) {
  // In upper case "ABC~1.TXT" and "abc~1.txt" are the same, so the second is listed as
  // ABC~1~1.TXT: its base "ABC~1" has five characters and takes "~1" whole. "Abc Def" loses its
  // blank, and six letters plus "~1" fill the eight places.
  for (const char* name : {"ABC~1.TXT", "abc~1.txt", "ABC~2.TXT", "abc.txt", "Abc Def.txt"}) put(c() / name, name);
  // The order is that of the bytes: "." comes before the letters and "~" after them, which puts
  // ABCDEF~1.TXT between ABC.TXT and ABC~1.TXT.
  EXPECT_EQ(shortNames("*.*", ListingKinds::FilesOnly),
            (Names{"ABC.TXT", "ABCDEF~1.TXT", "ABC~1.TXT", "ABC~1~1.TXT", "ABC~2.TXT"}));
  // The names without a host path look like aliases but belong to no file. ABC~2.TXT, for one, has
  // no twin in another case, so ABC~2~1.TXT was not given out.
  const struct {
    const char* dosName;
    std::optional<fs::path> hostPath;
  } cases[] = {
      {"ABC~1~1.TXT", c() / "abc~1.txt"},   {"abc~1~1.txt", c() / "abc~1.txt"},
      {"ABCDEF~1.TXT", c() / "Abc Def.txt"}, {"ABC~3.TXT", std::nullopt},
      {"ABC~2~1.TXT", std::nullopt},         {"ABCDEF~2.TXT", std::nullopt},
  };
  for (const auto& entry : cases) EXPECT_EQ(paths->findExisting(entry.dosName), entry.hostPath) << entry.dosName;
}

TEST_F(DrivesTest, ListingsAreUpperCaseSortedAndShowOrdinaryFiles) {
  for (const char* name : {"b.txt", "A.txt", "c.TXT", "z.bmp", ".hidden.txt"}) put(c() / name, "x");
  fs::create_directories(c() / "dir.txt");
  // The pipe matches *.TXT by name, so only a check of the file type can keep it out of the lists
  // below.
  ASSERT_EQ(::mkfifo((c() / "pipe.txt").c_str(), 0600), 0);
  const Names files = shortNames("*.TXT", ListingKinds::FilesOnly);
  EXPECT_EQ(files, (Names{"A.TXT", "B.TXT", "C.TXT"}));
  EXPECT_EQ(shortNames("*.txt", ListingKinds::FilesOnly), files);  // the same again, in any case
  EXPECT_EQ(shortNames("*.TXT", ListingKinds::FilesAndDirectories), (Names{"A.TXT", "B.TXT", "C.TXT", "DIR.TXT"}));
  EXPECT_EQ(shortNames("*.*", ListingKinds::FilesOnly), (Names{"A.TXT", "B.TXT", "C.TXT", "Z.BMP"}));
  EXPECT_EQ(shortNames("?.BMP", ListingKinds::FilesOnly), Names{"Z.BMP"});
  // A pattern that matches nothing gives an empty list, not a refusal.
  EXPECT_EQ(shortNames("*.GIF", ListingKinds::FilesOnly), Names{});
  // The hidden file still opens under its own name.
  EXPECT_EQ(paths->findExisting(".HIDDEN.TXT"), c() / ".hidden.txt");

  // The first entry is A.TXT, which holds the single byte "x". The entry carries the host's own
  // spelling beside the short name, so a caller can open the file without another search.
  const auto entries = paths->list("*.*", ListingKinds::FilesOnly);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->front().size, 1u);
  EXPECT_EQ(entries->front().hostPath, c() / "A.txt");
}

TEST_F(DrivesTest, ListingsOfOtherDirectoriesAndDrives) {
  put(c() / "pics" / "one.bmp", "1");
  put(c() / "pics" / "two.bmp", "2");
  put(a() / "floppy.dat", "f");
  ASSERT_TRUE(paths->mapDrive('a', base_ / "a"));
  // Five ways to name one folder: either slash, from the root, with the drive, and "C:PICS", which
  // starts at the current directory of C. That directory is the root here, so all give the same
  // list.
  for (const char* pattern : {"PICS\\*.BMP", "pics/*.bmp", "\\PICS\\*.*", "C:\\PICS\\*.BMP", "C:PICS\\*.BMP"}) {
    EXPECT_EQ(shortNames(pattern, ListingKinds::FilesOnly), (Names{"ONE.BMP", "TWO.BMP"})) << pattern;
  }
  EXPECT_EQ(shortNames("A:*.*", ListingKinds::FilesOnly), Names{"FLOPPY.DAT"});
  EXPECT_EQ(shortNames("A:\\*.*", ListingKinds::FilesOnly), Names{"FLOPPY.DAT"});
  // Each of these must give std::nullopt rather than an empty list: a missing directory, a drive
  // that is not mapped, a directory with no pattern after it, no text at all, a file used as a
  // directory, and a control character in the pattern.
  for (const char* missing : {"NODIR\\*.*", "B:*.*", "PICS\\", "", "PICS\\ONE.BMP\\*.*", "*\x01.*"}) {
    EXPECT_EQ(paths->list(missing, ListingKinds::FilesOnly), std::nullopt) << missing;
  }
}

// The steps build on each other: the directory set on A near the start must survive every later
// change on C, and is used again once A becomes the current drive.
TEST_F(DrivesTest, EachDriveHasItsOwnCurrentDirectory) {
  fs::create_directories(c() / "sub" / "deep");
  fs::create_directories(a() / "x");
  put(a() / "x" / "file.txt", "on a");
  ASSERT_TRUE(paths->mapDrive('A', base_ / "a"));
  EXPECT_EQ(paths->currentDrive(), 'C');
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\");
  EXPECT_EQ(paths->currentDirectoryText('A'), "A:\\");
  EXPECT_EQ(paths->currentDirectoryText('B'), std::nullopt);

  // A drive letter in the path changes that drive's directory; the current drive stays.
  ASSERT_TRUE(paths->changeDirectory("A:\\X"));
  EXPECT_EQ(paths->currentDrive(), 'C');
  EXPECT_EQ(paths->currentDirectoryText('A'), "A:\\X");
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\");
  // Without a backslash after the colon the name starts at A's own directory, X. The same name
  // without the letter is looked for in the root of C and is not there.
  EXPECT_EQ(paths->findExisting("A:FILE.TXT"), a() / "x" / "file.txt");
  EXPECT_EQ(paths->findExisting("FILE.TXT"), std::nullopt);

  // Relative paths and ".." from the drive's current directory.
  ASSERT_TRUE(paths->changeDirectory("sub"));
  ASSERT_TRUE(paths->changeDirectory("DEEP"));
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\SUB\\DEEP");
  EXPECT_EQ(paths->currentHostDirectory(), c() / "sub" / "deep");
  ASSERT_TRUE(paths->changeDirectory(".."));
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\SUB");
  ASSERT_TRUE(paths->changeDirectory("\\"));
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\");

  // What changes nothing: no such directory, a file, above the root, a bare drive, no drive.
  for (const char* refused : {"NODIR", "A:\\X\\FILE.TXT", "..", "C:", "A:", "", "D:\\", "SUB\\..\\.."}) {
    // Both drives are compared after each refusal, since a call that fails halfway could leave
    // either of them moved. "SUB\..\.." shows this best: its first two steps are valid and only
    // the last goes above the root.
    EXPECT_FALSE(paths->changeDirectory(refused)) << refused;
    EXPECT_EQ(paths->currentDirectoryText(), "C:\\");
    EXPECT_EQ(paths->currentDirectoryText('A'), "A:\\X");
  }

  ASSERT_TRUE(paths->selectDrive('a'));
  EXPECT_EQ(paths->currentDirectoryText(), "A:\\X");
  // The same name found nothing while C was current; only the selected drive has changed.
  EXPECT_EQ(paths->findExisting("FILE.TXT"), a() / "x" / "file.txt");
  EXPECT_FALSE(paths->selectDrive('B'));
  EXPECT_FALSE(paths->selectDrive('1'));
  EXPECT_EQ(paths->currentDrive(), 'A');
  // A new file lands in the current directory of its drive, named as written.
  ASSERT_TRUE(files->open(2, "New.Txt", FileMode::Output));
  // C is no longer the current drive, yet "C:" without a backslash still means the directory C was
  // left in, its root.
  ASSERT_TRUE(files->open(3, "C:Made.Dat", FileMode::Output));
  files->closeAll();
  EXPECT_TRUE(fs::exists(a() / "x" / "New.Txt"));
  EXPECT_TRUE(fs::exists(c() / "Made.Dat"));
}

TEST_F(DrivesTest, TheCurrentDirectoryIsReportedInShortNames) {
  put(c() / "Program Files" / "Big Game" / "os.os", "END");
  // The path mixes a long name in lower case with an alias, and the report must turn both parts
  // into short names.
  ASSERT_TRUE(paths->changeDirectory("program files\\BIGGAM~1"));
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\PROGRA~1\\BIGGAM~1");
  EXPECT_EQ(paths->fullName("OS.OS"), "C:\\PROGRA~1\\BIGGAM~1\\OS.OS");
  // The reported directory with a name after it opens the file again.
  EXPECT_EQ(paths->findExisting(paths->currentDirectoryText() + "\\OS.OS"), c() / "Program Files/Big Game/os.os");
  ASSERT_TRUE(paths->changeDirectory("\\"));
  put(c() / "os.os", "END");
  // In the root the report ends in a backslash, so two follow each other.
  EXPECT_EQ(paths->findExisting(paths->currentDirectoryText() + "\\OS.OS"), c() / "os.os");
  EXPECT_EQ(paths->fullName("PROGRA~1"), "C:\\PROGRA~1");
}

TEST_F(DrivesTest, NamesThatLeaveTheDriveNameNothing) {
  fs::create_directories(c() / "sub");
  // This host path begins with a slash, so as a DOS name it starts at the root of the drive and is
  // looked for below the C folder, where nothing of that name exists.
  const std::string outsideAbsolute = (base_ / "outside.txt").string();
  // The last name, "..\c\sub", ends at a directory that does exist inside the drive. It is refused
  // all the same, because the way there passes above the root.
  const std::vector<std::string> escapes = {
      "..\\outside.txt", "../outside.txt", "..\\..\\..\\..\\etc\\passwd", "../../etc/passwd",
      "/etc/passwd", "\\etc\\passwd", "C:..\\outside.txt", "\\..\\outside.txt",
      "SUB\\..\\..\\outside.txt", outsideAbsolute, "C:" + outsideAbsolute, "..\\c\\sub",
  };
  // Taken before any attempt: opening for Output or Append could create a file, and the comparison
  // at the end would show it anywhere under the base folder.
  const Names before = everything();
  for (const std::string& name : escapes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(paths->findExisting(name), std::nullopt);
    EXPECT_EQ(paths->forWriting(name), std::nullopt);
    EXPECT_EQ(paths->findDirectory(name), std::nullopt);
    EXPECT_FALSE(paths->changeDirectory(name));
    for (const FileMode mode : {FileMode::Input, FileMode::Binary, FileMode::Output, FileMode::Append}) {
      EXPECT_FALSE(files->open(1, name, mode));
    }
  }
  for (const char* pattern : {"..\\*.*", "..\\..\\*.*", "/tmp/*.*"}) {
    // Either answer will do here, a refusal or an empty list, as long as no outside file is shown.
    const auto entries = paths->list(pattern, ListingKinds::FilesOnly);
    EXPECT_TRUE(!entries || entries->empty()) << pattern;
  }
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(contents(base_ / "outside.txt"), "secret");
  EXPECT_EQ(paths->currentDirectoryText(), "C:\\");
}

TEST_F(DrivesTest, SymbolicLinksThatLeadOutAreNotFollowed) {
  put(c() / "sub" / "inside.txt", "inside");
  fs::create_directory_symlink(base_, c() / "out");
  fs::create_symlink(base_ / "outside.txt", c() / "secret.txt");
  // Opening a dangling link for writing would normally create the file it points to. That is why
  // the test later checks that "not-there.txt" still does not exist.
  fs::create_symlink(base_ / "not-there.txt", c() / "dangling.txt");
  // This link and alias.txt stay within the drive. The path found through it keeps the name of the
  // link, "inner", and is not rewritten to "sub".
  fs::create_directory_symlink(c() / "sub", c() / "inner");
  fs::create_symlink(c() / "sub" / "inside.txt", c() / "alias.txt");

  for (const char* name : {"OUT\\OUTSIDE.TXT", "out/outside.txt", "SECRET.TXT", "OUT\\A\\X.TXT"}) {
    EXPECT_EQ(paths->findExisting(name), std::nullopt) << name;
  }
  // OUT\NEW.TXT does not exist yet, so looking at the file itself would not be enough: the
  // directory it would be made in has to be checked as well.
  for (const char* name : {"SECRET.TXT", "DANGLING.TXT", "OUT\\NEW.TXT", "OUT\\OUTSIDE.TXT"}) {
    EXPECT_EQ(paths->forWriting(name), std::nullopt) << name;
    EXPECT_FALSE(files->open(1, name, FileMode::Output)) << name;
  }
  EXPECT_FALSE(paths->changeDirectory("OUT"));
  EXPECT_FALSE(fs::exists(base_ / "not-there.txt"));
  EXPECT_EQ(contents(base_ / "outside.txt"), "secret");
  // Links that stay inside work and are listed; the others are not.
  EXPECT_EQ(paths->findExisting("INNER\\INSIDE.TXT"), c() / "inner" / "inside.txt");
  ASSERT_TRUE(files->open(1, "ALIAS.TXT", FileMode::Input));
  EXPECT_EQ(files->readLine(1), "inside");
  EXPECT_EQ(shortNames("*.*", ListingKinds::FilesAndDirectories), (Names{"ALIAS.TXT", "INNER", "SUB"}));
  EXPECT_TRUE(paths->changeDirectory("INNER"));
}

// A pipe without a writer would block any opening for ever, and a device
// would be read without end: both count as missing files, and nothing waits.
TEST_F(DrivesTest, PipesAndDevicesAreNoFiles) {
  const support::Deadline deadline(10);
  put(c() / "a.txt", "AAA");
  ASSERT_EQ(::mkfifo((c() / "pipe.txt").c_str(), 0600), 0);
  const FileMode modes[] = {FileMode::Input, FileMode::Binary, FileMode::Output, FileMode::Append};
  for (const FileMode mode : modes) EXPECT_FALSE(files->open(1, "PIPE.TXT", mode)) << int(mode);
  EXPECT_FALSE(files->isOpen(1));
  EXPECT_EQ(paths->forWriting("PIPE.TXT"), std::nullopt);
  EXPECT_EQ(shortNames("*.*", ListingKinds::FilesAndDirectories), Names{"A.TXT"});
  const fs::path pipe = c() / "pipe.txt";
  EXPECT_EQ(paths->readFile(pipe), std::nullopt);
  EXPECT_FALSE(paths->copyFile(c() / "a.txt", pipe));
  EXPECT_FALSE(paths->copyFile(pipe, c() / "b.txt"));
  EXPECT_FALSE(host_files::Replacement::begin(pipe));
  {
    auto joined = host_files::Replacement::begin(c() / "b.txt");
    EXPECT_EQ(paths->appendFile(pipe, *joined).addedBytes, std::nullopt);
  }
  EXPECT_FALSE(fs::exists(c() / "b.txt"));  // a joined file never committed leaves no file
  EXPECT_TRUE(fs::is_fifo(pipe));

  // A drive over the host's folder of devices.
  if (!fs::exists("/dev/zero") || !fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/zero or /dev/null";
  ASSERT_TRUE(paths->mapDrive('D', "/dev"));
  for (const char* name : {"D:\\ZERO", "D:\\NULL"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(paths->findExisting(name));
    EXPECT_EQ(paths->forWriting(name), std::nullopt);
    for (const FileMode mode : modes) EXPECT_FALSE(files->open(1, name, mode)) << int(mode);
  }
  EXPECT_EQ(paths->readFile("/dev/zero"), std::nullopt);
  EXPECT_FALSE(paths->copyFile("/dev/zero", c() / "zero.txt"));
  EXPECT_FALSE(fs::exists(c() / "zero.txt"));
}

// A device name is the device in every directory, even where a host file
// of that name is: no lookup finds a host file or folder for it.
TEST_F(DrivesTest, DeviceNamesAreDevicesAndNoHostFiles) {
  using dos_names::Device;
  fs::create_directories(c() / "sub");
  fs::create_directories(c() / "con");
  put(c() / "sub" / "nul.txt", "a host file of a device name");
  ASSERT_TRUE(paths->mapDrive('A', base_ / "a"));
  const struct {
    const char* name;
    std::optional<Device> device;
  } cases[] = {
      {"NUL", Device::Null},           {"sub\\nul.txt", Device::Null}, {"C:\\SUB\\NUL", Device::Null},
      {"A:nul", Device::Null},         {"CON", Device::NeverReady},    {"SUB\\COM1", Device::NeverReady},
      {"lpt1.dat", Device::NeverReady}, {"A:\\PRN.TXT", Device::NeverReady},
      // Nothing at all: a folder that is not there, a device as a folder, an unmapped drive.
      {"NONE\\NUL", std::nullopt},   {"CON\\X.TXT", std::nullopt}, {"NUL\\", std::nullopt},
      {"B:NUL", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(paths->deviceOf(c.name), c.device);
    EXPECT_EQ(paths->findExisting(c.name), std::nullopt);
    EXPECT_EQ(paths->findDirectory(c.name), std::nullopt);
    EXPECT_EQ(paths->forWriting(c.name), std::nullopt);
    EXPECT_FALSE(paths->changeDirectory(c.name));
  }
  // Names only like a device's are ordinary names.
  for (const char* name : {"NULL", "COM5", "LPT4.TXT", "SUB\\CONFIG.SYS"}) {
    EXPECT_EQ(paths->deviceOf(name), std::nullopt) << name;
    EXPECT_TRUE(paths->forWriting(name)) << name;
  }
  EXPECT_EQ(shortNames("SUB\\NUL.TXT", ListingKinds::FilesOnly), Names{});
  EXPECT_EQ(shortNames("NUL", ListingKinds::FilesAndDirectories), Names{});
  // Wildcards still list the host file, which is reached by its host path only.
  EXPECT_EQ(shortNames("SUB\\*.*", ListingKinds::FilesOnly), Names{"NUL.TXT"});
  EXPECT_EQ(contents(c() / "sub" / "nul.txt"), "a host file of a device name");
}

TEST_F(DrivesTest, HostileNamesAreRefusedCleanly) {
  put(c() / "os.os", "x");
  // The lengths are given because a plain literal would end at its NUL byte. Since os.os exists, a
  // name cut short at the NUL, or "O?.OS" taken as a pattern, would wrongly find it.
  const std::vector<std::string> hostile = {
      std::string("OS.OS\0.TXT", 10), std::string("\0", 1), "OS\x01.OS", "bell\a.txt", "esc\x1b.txt",
      "tab\t.txt", "del\x7f.txt", "new\r\n.txt", "*.OS", "O?.OS", "A:B:C", "a<b>.txt", "a|b.txt",
      "\"quoted\"", std::string(256, 'N'), std::string(300, 'A') + ".TXT",
      "SUB\\" + std::string(255, 'L'), std::string(100000, 'X'), "1:\\OS.OS",
  };
  const Names before = everything();
  for (const std::string& name : hostile) {
    // The text is cut to forty characters and printed with escapes, so that the name of 100000
    // characters and the control bytes stay out of the test log.
    SCOPED_TRACE(::testing::PrintToString(name.substr(0, 40)));
    EXPECT_EQ(paths->findExisting(name), std::nullopt);
    EXPECT_EQ(paths->forWriting(name), std::nullopt);
    EXPECT_FALSE(paths->changeDirectory(name));
    for (const FileMode mode : {FileMode::Input, FileMode::Binary, FileMode::Output, FileMode::Append}) {
      EXPECT_FALSE(files->open(1, name, mode));
    }
    // Names with "*" or "?" are valid patterns for a listing, so only the others must be refused
    // there.
    if (name.find_first_of("*?") == std::string::npos) {
      EXPECT_FALSE(paths->list(name, ListingKinds::FilesOnly).has_value());
    }
  }
  EXPECT_EQ(everything(), before);
  // A name just within the limits is an ordinary new file.
  EXPECT_EQ(paths->forWriting(std::string(255, 'L')), c() / std::string(255, 'L'));
}

TEST_F(DrivesTest, JoiningAddsFilesAndCountsTheBytes) {
  put(c() / "one.txt", "one");
  put(c() / "empty.txt", "");
  put(c() / "all.txt", "old contents");
  const fs::path all = *paths->forWriting("ALL.TXT");
  {
    auto joined = host_files::Replacement::begin(all);
    EXPECT_EQ(paths->appendFile(c() / "one.txt", *joined).addedBytes, 3u);
    EXPECT_EQ(paths->appendFile(c() / "empty.txt", *joined).addedBytes, 0u);
    const Drives::Addition added = paths->appendFile(c() / "one.txt", *joined);
    EXPECT_EQ(added.addedBytes, 3u);
    EXPECT_TRUE(added.written);
    EXPECT_EQ(paths->appendFile(c() / "missing.txt", *joined).addedBytes, std::nullopt);
    EXPECT_EQ(contents(all), "old contents");  // until the joined file is committed
    EXPECT_EQ(joined->commit(), 0);
  }
  EXPECT_EQ(contents(all), "oneone");
}

// A full disk (here, a file size limit) fails a copy or a join at the byte
// that does not fit: the target keeps its old contents, a new one goes
// again, and the host's reason comes back.
TEST_F(DrivesTest, AFullDiskLeavesTargetsAsTheyWere) {
  put(c() / "big.txt", std::string(4096, 'B'));
  put(c() / "old.txt", "old");
  const support::FileSizeLimit limit(1000);
  for (const char* name : {"OLD.TXT", "NEW.TXT"}) {
    SCOPED_TRACE(name);
    const FileOutcome copied = paths->copyFile(c() / "big.txt", *paths->forWriting(name));
    EXPECT_FALSE(copied);
    EXPECT_EQ(copied.hostReason(), std::system_category().message(EFBIG));
    auto joined = host_files::Replacement::begin(*paths->forWriting(name));
    const Drives::Addition added = paths->appendFile(c() / "big.txt", *joined);
    EXPECT_FALSE(added.written);
  }
  EXPECT_EQ(contents(c() / "old.txt"), "old");
  EXPECT_FALSE(fs::exists(c() / "new.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(c()), fs::directory_iterator()), 2);  // no temporary left
}

// A file the host gives as empty though it has bytes has no length to copy by.
TEST_F(DrivesTest, AFileWithoutALengthIsNoSourceToCopy) {
  if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc/version";
  EXPECT_FALSE(paths->copyFile("/proc/version", c() / "v.txt"));
  EXPECT_FALSE(fs::exists(c() / "v.txt"));
  put(c() / "empty.txt", "");
  EXPECT_TRUE(paths->copyFile(c() / "empty.txt", c() / "v.txt"));
  EXPECT_EQ(contents(c() / "v.txt"), "");
}

TEST_F(DrivesTest, FilesAreReadCopiedRenamedAndRemoved) {
  // Ten bytes with a NUL and a byte 26 among them. Reading the whole file must stop at neither,
  // although the text readers of DosFiles end at byte 26.
  put(c() / "a.txt", std::string("with\0zero\x1A", 10));
  const fs::path source = *paths->findExisting("A.TXT");
  EXPECT_TRUE(paths->isFile(source));
  EXPECT_FALSE(paths->isFile(c()));
  EXPECT_EQ(paths->readFile(source), std::string("with\0zero\x1A", 10));  // every byte
  EXPECT_EQ(paths->readFile(c() / "missing.txt"), std::nullopt);

  const fs::path copy = *paths->forWriting("B.TXT");
  EXPECT_FALSE(paths->isSameFile(source, copy));  // no copy yet
  EXPECT_TRUE(paths->copyFile(source, copy));
  EXPECT_TRUE(paths->copyFile(source, copy));  // replaces what is there
  // Equal contents do not make two paths the same file, while another spelling of the same name
  // does.
  EXPECT_FALSE(paths->isSameFile(source, copy));
  EXPECT_TRUE(paths->isSameFile(source, *paths->findExisting("a.txt")));
  EXPECT_FALSE(paths->copyFile(c() / "missing.txt", copy));

  const fs::path renamed = *paths->forWriting("C.TXT");
  EXPECT_TRUE(paths->rename(copy, renamed));
  EXPECT_FALSE(paths->rename(copy, renamed));  // it is gone from the old name
  EXPECT_TRUE(paths->removeFile(renamed));
  EXPECT_FALSE(paths->removeFile(renamed));
  EXPECT_FALSE(paths->findExisting("C.TXT"));
}

TEST_F(DrivesTest, OnlyEmptyDirectoriesAreRemoved) {
  const fs::path sub = *paths->forWriting("SUB");
  EXPECT_TRUE(paths->makeDirectory(sub));
  EXPECT_FALSE(paths->makeDirectory(sub));  // it exists already
  // Only the last part of a path is made: "deeper" is missing, so "deepest" has no place to go.
  EXPECT_FALSE(paths->makeDirectory(*paths->findExisting("SUB") / "deeper" / "deepest"));
  put(sub / "keep.txt", "k");
  EXPECT_FALSE(paths->removeEmptyDirectory(sub));
  EXPECT_TRUE(fs::exists(sub / "keep.txt"));
  fs::remove(sub / "keep.txt");
  EXPECT_TRUE(paths->removeEmptyDirectory(sub));
  EXPECT_FALSE(paths->removeEmptyDirectory(sub));
}

TEST_F(DrivesTest, RootsAndCurrentDirectoriesAreKnown) {
  fs::create_directories(c() / "sub" / "deep");
  ASSERT_TRUE(paths->mapDrive('A', base_ / "a"));
  ASSERT_TRUE(paths->changeDirectory("SUB\\DEEP"));
  EXPECT_TRUE(paths->isRootOrCurrentDirectory(c()));
  EXPECT_TRUE(paths->isRootOrCurrentDirectory(a()));
  EXPECT_TRUE(paths->isRootOrCurrentDirectory(c() / "sub" / "deep"));
  // A directory on the way to the current one does not count, only the current one itself and the
  // roots of the drives.
  EXPECT_FALSE(paths->isRootOrCurrentDirectory(c() / "sub"));
  EXPECT_FALSE(paths->mapDrive('B', base_ / "none"));
  EXPECT_FALSE(paths->mapDrive('#', base_ / "a"));
  EXPECT_FALSE(paths->isMapped('B'));
}

}  // namespace
}  // namespace kemt
