#pragma once
// DOS file numbers as a BASIC-style runtime offers them: a file is opened
// under a number 1 to 255 for sequential input, output, append or binary
// access, read by lines, by comma-separated items or by bytes, and closed by
// number. Only ordinary host files open; a host pipe or device counts as
// missing. The DOS device NUL opens in every mode, reads as empty and takes
// what is written; the other DOS devices are never ready and do not open.
// Files are read through a buffer as they are used, so a line costs its own
// bytes, not the file's. A file opened for output is written beside
// the old one and takes its place when it is closed, so that it holds the
// old contents or the new, never a part of them. Failures are returned as
// values; the interpreter decides what they mean.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/file_outcome.h"
#include "platform/dos/host_files.h"

namespace kemt {

enum class FileMode { Input, Output, Append, Binary };

// An open file as tools show it: its number, the name it was opened by, its mode.
struct OpenFileFacts {
  int number;
  std::string dosName;
  FileMode mode;
};

class DosFiles {
 public:
  static constexpr int MAX_FILE_NUMBER = 255;
  static constexpr char END_OF_TEXT = 26;  // Ctrl-Z ends a text file

  explicit DosFiles(Drives& drives);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // False when the number is out of range or in use, or the file cannot be
  // opened (missing for input, not creatable for output, no ordinary file,
  // or a DOS device that is never ready).
  bool open(int number, std::string_view dosName, FileMode mode);
  // Opens a host file outside the drives for sequential input, such as the
  // font that start-up reads from beside the installed program; false as open().
  bool openHostFile(int number, const std::filesystem::path& hostPath);
  // The host file an open number reads or writes; empty for a number not
  // open and for the NUL device.
  std::filesystem::path hostPath(int number) const;
  bool isOpen(int number) const;
  // Closes the number; a file opened for output then takes the place of the
  // old one. A failure when the bytes of a written file could not all be
  // written or put in place (a full disk): an output file then leaves the
  // old one as it was. The number is closed all the same.
  FileOutcome close(int number);
  // Closes every number as close() does, in number order.
  void closeAll();
  // Counts every open, close, read and write: a number that changes
  // whenever a program did anything with a file.
  std::uint64_t operations() const { return operations_; }
  // The open files in number order.
  std::vector<OpenFileFacts> openFiles() const;

  // Input and binary files: reads the next bytes into the buffer and
  // returns how many there were, fewer at the end of the file. Sequential
  // input ends at the first byte 26; binary access reads every byte.
  std::size_t readBytes(int number, std::span<std::uint8_t> buffer);

  // Sequential input. A line ends at CR, CR LF or a lone LF; byte 26 ends the
  // text. Each read returns nothing when the file is at its end already.
  std::optional<std::string> readLine(int number);
  // An item ends at a comma or a line end; blanks before it are skipped.
  std::optional<std::string> readItem(int number);
  // A number item: blanks and line ends before it are skipped; it ends at a
  // blank, a comma or a line end.
  std::optional<std::string> readNumberItem(int number);
  bool atEnd(int number) const;
  // The file's length in bytes.
  std::optional<std::int64_t> length(int number) const;

  // Output and append: writes the bytes at the end of the file, buffered. A
  // failure stays with the file: every later write and its close fail too.
  FileOutcome write(int number, std::string_view bytes);

 private:
  struct OpenFile;
  OpenFile* find(int number) const;
  OpenFile* findInput(int number) const;
  // Opens an ordinary host file for reading into an input or binary file;
  // false when it cannot be read. A file open for output under another
  // number reads as empty, as it was emptied when it was opened.
  bool startReading(OpenFile& file, const std::filesystem::path& hostPath) const;
  // The numbers that read the file by bytes find it ends where they are.
  void endReadsOf(const host_files::Identity& identity);

  Drives& drives_;
  std::uint64_t operations_ = 0;
  std::array<std::unique_ptr<OpenFile>, MAX_FILE_NUMBER + 1> files_;  // each starts empty
};

}  // namespace kemt
