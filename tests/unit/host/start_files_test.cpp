/*
 * Checks how a start finds its program and its font. A program path is split into a command tail
 * and, where needed, a folder for drive C:. The drives built from a C: folder are then what the
 * program and font lookups search. The font lookup also takes a list of further folders and
 * reports either a host file or the places it searched.
 */
#include "host/start_files.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace kemt {
namespace {

// The folder part moves to drive C: only under the default mapping and only for a host path; an
// explicit C: leaves the whole text in the command tail. For /OS.OS the folder is the root, not an
// empty path.
TEST(StartFiles, AProgramInAnotherFolderMakesThatFolderDriveC) {
  struct Case {
    const char* program;
    DriveCMapping driveC;
    const char* commandTail;
    const char* folder;  // nullptr: drive C: stays as it is
  };
  const Case cases[] = {
      {"GAME.OS", DriveCMapping::Default, "GAME.OS", nullptr},
      {"path/to/GAME.OS", DriveCMapping::Default, "GAME.OS", "path/to"},
      {"path\\to\\GAME.OS", DriveCMapping::Default, "GAME.OS", "path/to"},
      {"/usr/share/kemt/examples/OS.OS", DriveCMapping::Default, "OS.OS", "/usr/share/kemt/examples"},
      {"/OS.OS", DriveCMapping::Default, "OS.OS", "/"},
      {"path/to/GAME.OS", DriveCMapping::Explicit, "path/to/GAME.OS", nullptr},
      {"A:\\GAME.OS", DriveCMapping::Default, "A:\\GAME.OS", nullptr},  // a DOS name
      {"", DriveCMapping::Default, "", nullptr},
  };
  for (const Case& c : cases) {
    const ProgramLocation location = locateProgram(c.program, c.driveC);
    EXPECT_EQ(location.commandTail, c.commandTail) << c.program;
    // This expectation does not stop the test, so the next line checks both sides again before it
    // reads the optional.
    EXPECT_EQ(location.driveC.has_value(), c.folder != nullptr) << c.program;
    if (c.folder && location.driveC) {
      EXPECT_EQ(*location.driveC, std::filesystem::path(c.folder)) << c.program;
    }
  }
}

// The lookup ignores case and leading spaces, so both spellings find Game.os. A folder of the
// right name does not count as a file.
TEST(StartFiles, TheProgramMustBeAFileOnTheDrives) {
  support::ScratchFolder folder("start-files");
  std::filesystem::create_directories(folder.path() / "sub");
  support::writeHostFile(folder.path() / "Game.os", "END\r\n");
  const Drives drives = drivesOf(folder.path(), {});
  EXPECT_TRUE(programFileExists(drives, "GAME.OS"));
  EXPECT_TRUE(programFileExists(drives, "  game.os"));
  EXPECT_FALSE(programFileExists(drives, "OTHER.OS"));
  EXPECT_FALSE(programFileExists(drives, "SUB"));
  EXPECT_FALSE(programFileExists(drives, "A:GAME.OS"));  // drive A: is not mapped
}

// The font files are added from the last place searched to the first, so each new one must win
// over those already there. Adding them in the search order would not show which place goes first.
TEST(StartFiles, TheFontIsFoundOnDriveCFirstThenInTheFolders) {
  support::ScratchFolder driveC("font-drive"), first("font-first"), second("font-second");
  const std::vector<std::filesystem::path> folders{first.path(), second.path()};
  const Drives drives = drivesOf(driveC.path(), {});
  // Nowhere: start-up fails on C: as before, and the error names every place looked at, in order.
  FontSource font = findFont(drives, folders);
  // An empty hostFile has two meanings, told apart by searched: with text there the font is
  // nowhere, and with none it is on drive C:.
  EXPECT_EQ(font.hostFile, std::filesystem::path());
  EXPECT_EQ(font.searched, "looked for fontstd.fnt on drive C: (" + driveC.path().string() + "), then in " +
                               first.path().string() + ", " + second.path().string());
  support::writeHostFile(second.path() / "fontstd.fnt", "x");
  font = findFont(drives, folders);
  EXPECT_EQ(font.hostFile, second.path() / "fontstd.fnt");
  EXPECT_EQ(font.searched, "");
  support::writeHostFile(first.path() / "fontstd.fnt", "x");
  EXPECT_EQ(findFont(drives, folders).hostFile, first.path() / "fontstd.fnt");
  // The name is in capitals, so the search on drive C: has to find it whatever the case.
  support::writeHostFile(driveC.path() / "FONTSTD.FNT", "x");
  font = findFont(drives, folders);  // start-up reads it on C:
  EXPECT_EQ(font.hostFile, std::filesystem::path());
  EXPECT_EQ(font.searched, "");
}

}  // namespace
}  // namespace kemt
