#pragma once
// DOS file numbers as a BASIC-style runtime offers them: a file is opened
// under a number 1 to 255 for sequential input, output, append or binary
// access, read by lines, by comma-separated items or by bytes, and closed by
// number. Failures are returned as values; the interpreter decides what
// they mean.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos/drives.h"

namespace kemt {

enum class FileMode { Input, Output, Append, Binary };

class DosFiles {
 public:
  static constexpr int MAX_FILE_NUMBER = 255;
  static constexpr char END_OF_TEXT = 26;  // Ctrl-Z ends a text file

  explicit DosFiles(Drives& drives);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // False when the number is out of range or in use, or the file cannot be
  // opened (missing for input, not creatable for output).
  bool open(int number, std::string_view dosName, FileMode mode);
  // Opens a host file outside the drives for sequential input, such as the
  // font that start-up reads from beside the installed program; false as open().
  bool openHostFile(int number, const std::filesystem::path& hostPath);
  // The host file an open number reads or writes; empty for a number not open.
  std::filesystem::path hostPath(int number) const;
  bool isOpen(int number) const;
  // False when bytes still buffered for a written file could not be written
  // (a full disk); the file is closed all the same.
  bool close(int number);
  void closeAll();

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

  // Output and append: writes the bytes at the end of the file, buffered.
  bool write(int number, std::string_view bytes);

 private:
  struct OpenFile;
  OpenFile* find(int number) const;
  OpenFile* findInput(int number) const;
  // Reads a whole host file into an input file; false when it cannot be read.
  static bool readWhole(OpenFile& file, const std::filesystem::path& hostPath);

  Drives& drives_;
  std::array<std::unique_ptr<OpenFile>, MAX_FILE_NUMBER + 1> files_;  // each starts empty
};

}  // namespace kemt
