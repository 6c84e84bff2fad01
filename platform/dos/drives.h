#pragma once
// The DOS drives of the emulated PC, each one a host folder. Programs name
// files as DOS does: an optional drive letter and colon, "\" (or "/")
// between directories, a leading "\" for the drive's root and otherwise the
// drive's current directory. Every drive has a current directory of its
// own, and one drive is the current drive.
//
// A name resolves part by part in its drive's folder: the host entry of
// exactly that name, else the first in byte order that differs only in
// letter case, else the entry whose 8.3 short name it is. Nothing outside
// the drive's folder is ever reached: ".." stops at the drive's root, an
// absolute host path is just a path from the root of the drive, a symbolic
// link that leads out of the folder counts as missing, and a name with
// control bytes, wildcards or too many bytes names nothing. A device name
// (NUL, CON, COM1, "lpt1.dat") in any directory is the device, never a host
// file or folder: the lookups below find nothing for it, and deviceOf tells
// which device it is.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_outcome.h"
#include "platform/dos/host_files.h"
#include "platform/dos/names.h"

namespace kemt {

enum class EntryKind { File, Directory };
// What a directory listing shows: find first with attribute 0 lists files only.
enum class ListingKinds { FilesOnly, FilesAndDirectories };

struct DirectoryEntry {
  std::string shortName;  // the 8.3 name, upper case
  std::string hostName;
  std::filesystem::path hostPath;
  EntryKind kind = EntryKind::File;
  std::uintmax_t size = 0;  // bytes; 0 for a directory
};

class Drives {
 public:
  static constexpr int DRIVE_COUNT = 26;

  // Drive C: over the folder; C: is the current drive and its root the
  // current directory.
  explicit Drives(const std::filesystem::path& driveC);

  // Maps a drive letter (either case) to a host folder, with the root as its
  // current directory; false for a letter that is none or a folder that does
  // not exist.
  bool mapDrive(char letter, const std::filesystem::path& folder);
  bool isMapped(char letter) const;
  // The current drive's letter, upper case.
  char currentDrive() const { return char('A' + currentDrive_); }
  // Makes a mapped drive the current one; false for any other letter.
  bool selectDrive(char letter);

  // A drive's current directory as DOS reports it: "C:\" for the root,
  // otherwise "C:\SUB\DEEP" in 8.3 names; nothing for an unmapped drive.
  std::optional<std::string> currentDirectoryText(char letter) const;
  std::string currentDirectoryText() const { return *currentDirectoryText(currentDrive()); }
  // The host folder of the current drive's current directory.
  std::filesystem::path currentHostDirectory() const;
  // Changes directories as DOS's CHDIR does: the named directory becomes the
  // current directory of its drive (the current drive when the name has no
  // drive letter); the current drive stays. False, and nothing changes, when
  // the name is no existing directory.
  bool changeDirectory(std::string_view dosPath);
  // Whether a host folder is a drive's root or some drive's current
  // directory, which cannot be removed.
  bool isRootOrCurrentDirectory(const std::filesystem::path& hostFolder) const;

  // The full DOS name of an existing file or directory, as the current
  // directory is reported: "C:\PICS" for the name PICS in the root of C:.
  std::optional<std::string> fullName(std::string_view dosName) const;

  // The existing host file or directory a DOS name refers to.
  std::optional<std::filesystem::path> findExisting(std::string_view dosName) const;
  // The existing directory a DOS name refers to; an empty name, a bare drive
  // ("A:") and a name ending in a separator name directories too.
  std::optional<std::filesystem::path> findDirectory(std::string_view dosName) const;
  // Where a file of that name is written: the existing file of any letter
  // case, otherwise a new file named as written in an existing directory.
  // Nothing for a directory, a pipe, a device or anything else that is no
  // ordinary file.
  std::optional<std::filesystem::path> forWriting(std::string_view dosName) const;

  // The device that a name stands for: its last part is a device name and
  // the rest names an existing directory ("NUL", "C:\SUB\nul.txt").
  std::optional<dos_names::Device> deviceOf(std::string_view dosName) const;

  // The entries that the last part of a pattern such as "C:\PICS\*.BMP"
  // matches in the directory that the rest of it names, in the order of
  // their 8.3 names; a device name without wildcards matches nothing.
  // Hidden entries (host names starting with a period) and entries that
  // are neither files nor directories are never listed.
  // Nothing when that directory does not exist or the pattern is malformed.
  std::optional<std::vector<DirectoryEntry>> list(std::string_view pattern, ListingKinds kinds) const;

  // --- Reading and changing what the drives hold ---
  // These take host paths that the lookups above handed out (findExisting,
  // findDirectory, forWriting and the entries of list), so they reach
  // nothing outside the drives. Each reports failure as a value; the caller
  // decides what it tells the user.

  // Whether the path names an existing ordinary file.
  bool isFile(const std::filesystem::path& hostPath) const;
  // Whether both paths name one existing file, so that copying one onto the other would lose it.
  bool isSameFile(const std::filesystem::path& source, const std::filesystem::path& target) const;
  // Only ordinary files are read or written: a pipe or a device, even one
  // put in a file's place after it was looked up, fails as a missing file.
  // A file is read up to the length it had when it was opened.

  // Every byte of a file; nothing when it cannot be opened.
  std::optional<std::string> readFile(const std::filesystem::path& hostFile) const;
  // Copies a file to the target, which it replaces whole: written beside it
  // and put in its place, with the source's permissions. A failure (with
  // the host's reason where it gave one) leaves the target as it was, and
  // no target where there was none.
  FileOutcome copyFile(const std::filesystem::path& source, const std::filesystem::path& target) const;
  // Makes the target an empty file, replacing it whole as copyFile does;
  // false when that failed, and then the target is as it was.
  bool writeEmptyFile(const std::filesystem::path& target) const;
  // What adding one file to a joined one came to: the bytes added, nothing
  // when the source could not be read whole; and whether the joined file
  // took them (a full disk fails it).
  struct Addition {
    std::optional<std::uintmax_t> addedBytes;
    FileOutcome written;
  };
  // Adds a file's bytes at the end of the new contents of a joined file; a
  // file that could not be read whole adds nothing.
  Addition appendFile(const std::filesystem::path& source, const host_files::Replacement& joined) const;
  // Removing and renaming refuse a read-only file, as DOS did.
  // Removes a file; false when there was none or it could not be removed.
  bool removeFile(const std::filesystem::path& hostFile) const;
  // Moves a file or directory to a new name; false when that failed.
  bool rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
  // Makes a directory; false when it or a file of that name exists, or it could not be made.
  bool makeDirectory(const std::filesystem::path& hostPath) const;
  // Removes an empty directory; false when it holds anything or could not be removed.
  bool removeEmptyDirectory(const std::filesystem::path& hostFolder) const;

 private:
  struct Drive {
    bool mapped = false;
    std::filesystem::path root;        // canonical
    std::vector<std::string> current;  // host names from the root down
  };
  // Where a name leads: a drive and the host names from its root down.
  struct Location {
    int drive = 0;
    std::vector<std::string> parts;
    bool exists = true;  // false: the last part is a new name
  };
  enum class LastPart { MustExist, MayBeNew };

  // Where a DOS name leads, part by part; nothing when it names no place
  // inside its drive (with MayBeNew, its last part may be a new name).
  std::optional<Location> resolve(std::string_view dosName, LastPart lastPart) const;
  std::filesystem::path hostPathOf(const Location& location) const;
  // "C:\SUB\DEEP" for a place on a drive.
  std::string textOf(int drive, const std::vector<std::string>& parts) const;
  // Whether every symbolic link on the way leads to a place inside the drive.
  bool staysInside(const Location& location) const;
  // The listable entries of a host directory, each with its short name.
  // Their sizes are left 0: a lookup needs none, and a listing looks up
  // those of the entries it keeps.
  std::vector<DirectoryEntry> readDirectory(const std::filesystem::path& directory, int drive) const;
  // The host name in a directory that a DOS name part stands for.
  std::optional<std::string> findEntry(const std::filesystem::path& directory, int drive,
                                       const std::string& part) const;

  std::array<Drive, DRIVE_COUNT> letters_{};
  int currentDrive_ = 2;  // C:
};

}  // namespace kemt
