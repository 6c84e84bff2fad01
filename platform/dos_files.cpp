/*
 * Keeps files open under numbers, for reading or for writing. Opening for input or binary loads
 * the whole file into memory, and the sequential readers then move one shared position through
 * that copy. Output and append files go through a C stream instead. Lookups by number go through
 * find, which gives null for a number that is out of range or not open, and a number in use must
 * be closed before it can be opened again.
 */
#include "platform/dos_files.h"

#include <fstream>
#include <iterator>

namespace kemt {

// Holds either loaded contents in data or a stream in output, not both. A null output is how
// atEnd, length and write tell the two kinds apart.
struct DosFiles::OpenFile {
  FileMode mode;
  // Input and binary files are read whole at open; sequential input stops at
  // the first byte 26.
  std::string data;
  std::size_t position = 0;
  // Where reading stops, at most data.size(). With the contents "AB", byte 26, "C" opened for
  // input this is 2, while data keeps all 4 bytes.
  std::size_t endOfText = 0;
  std::FILE* output = nullptr;

  ~OpenFile() {
    if (output) std::fclose(output);
  }
  bool atEnd() const { return position >= endOfText; }
  // Call only while atEnd() is false: the position is not checked here.
  char peek() const { return data[position]; }
  // Consumes a line end at the position: CR, CR LF or LF.
  bool skipLineEnd() {
    if (atEnd()) return false;
    if (peek() == '\r') {
      ++position;
      // A CR may be the last readable byte, so the end is tested again before looking for its LF.
      if (!atEnd() && peek() == '\n') ++position;
      return true;
    }
    if (peek() == '\n') {
      ++position;
      return true;
    }
    return false;
  }
};

DosFiles::DosFiles(HostPaths& paths) : paths_(paths) {}
DosFiles::~DosFiles() = default;

bool DosFiles::open(int number, std::string_view dosName, FileMode mode) {
  if (number < 1 || number > MAX_FILE_NUMBER || files_[number]) return false;
  // Built outside the table and moved in only on success, so a failed open leaves the number free.
  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  if (mode == FileMode::Input || mode == FileMode::Binary) {
    const auto path = paths_.findExisting(dosName);
    // A directory opens as a stream but throws on the first read.
    if (!path || std::filesystem::is_directory(*path)) return false;
    std::ifstream stream(*path, std::ios::binary);
    if (!stream) return false;
    file->data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad()) return false;
    file->endOfText = file->data.size();
    if (mode == FileMode::Input) {
      const std::size_t stop = file->data.find(END_OF_TEXT);
      if (stop != std::string::npos) file->endOfText = stop;
    }
  } else {
    const auto path = paths_.forWriting(dosName);
    if (!path) return false;
    // "wb" empties an existing file, "ab" keeps it and adds at its end.
    file->output = std::fopen(path->c_str(), mode == FileMode::Output ? "wb" : "ab");
    if (!file->output) return false;
  }
  files_[number] = std::move(file);
  return true;
}

bool DosFiles::isOpen(int number) const { return find(number) != nullptr; }

void DosFiles::close(int number) {
  if (number >= 1 && number <= MAX_FILE_NUMBER) files_[number].reset();
}

void DosFiles::closeAll() {
  for (auto& file : files_) file.reset();
}

DosFiles::OpenFile* DosFiles::find(int number) const {
  if (number < 1 || number > MAX_FILE_NUMBER) return nullptr;
  return files_[number].get();
}

DosFiles::OpenFile* DosFiles::findInput(int number) const {
  OpenFile* file = find(number);
  return file && file->mode == FileMode::Input ? file : nullptr;
}

// An empty line comes back as an empty string, and nothing only at the end: "A", CR, LF, CR, LF,
// "B" reads as "A", "" and "B".
std::optional<std::string> DosFiles::readLine(int number) {
  OpenFile* file = findInput(number);
  if (!file || file->atEnd()) return std::nullopt;
  const std::size_t begin = file->position;
  while (!file->atEnd() && file->peek() != '\r' && file->peek() != '\n') ++file->position;
  std::string line = file->data.substr(begin, file->position - begin);
  file->skipLineEnd();
  return line;
}

// Blanks before an item are dropped, those inside or after it kept: "  A B ,C" gives "A B " and
// then "C".
std::optional<std::string> DosFiles::readItem(int number) {
  OpenFile* file = findInput(number);
  if (!file || file->atEnd()) return std::nullopt;
  while (!file->atEnd() && file->peek() == ' ') ++file->position;
  const std::size_t begin = file->position;
  while (!file->atEnd() && file->peek() != ',' && file->peek() != '\r' && file->peek() != '\n') {
    ++file->position;
  }
  std::string item = file->data.substr(begin, file->position - begin);
  if (!file->atEnd() && file->peek() == ',') {
    ++file->position;
  } else {
    file->skipLineEnd();
  }
  return item;
}

// Unlike readItem, this also skips line ends before the item and lets a blank end it, so "1 2,3"
// gives "1", "2" and "3".
std::optional<std::string> DosFiles::readNumberItem(int number) {
  OpenFile* file = findInput(number);
  if (!file) return std::nullopt;
  while (!file->atEnd()) {
    if (file->peek() == ' ') {
      ++file->position;
    } else if (!file->skipLineEnd()) {
      break;
    }
  }
  if (file->atEnd()) return std::nullopt;
  const std::size_t begin = file->position;
  while (!file->atEnd() && file->peek() != ' ' && file->peek() != ',' && file->peek() != '\r' &&
         file->peek() != '\n') {
    ++file->position;
  }
  std::string item = file->data.substr(begin, file->position - begin);
  if (!file->atEnd() && file->peek() == ',') {
    ++file->position;
  } else {
    // Does nothing when a blank ended the item; the next call skips that blank.
    file->skipLineEnd();
  }
  return item;
}

bool DosFiles::atEnd(int number) const {
  const OpenFile* file = find(number);
  // An unopened number and a file being written both count as at the end, so a loop that reads
  // until the end stops.
  return !file || file->output != nullptr || file->atEnd();
}

std::optional<std::int64_t> DosFiles::length(int number) const {
  const OpenFile* file = find(number);
  if (!file) return std::nullopt;
  // Counts all loaded bytes, including those from the first byte 26 on that input does not read.
  if (!file->output) return std::int64_t(file->data.size());
  std::fflush(file->output);
  std::fseek(file->output, 0, SEEK_END);
  const long end = std::ftell(file->output);
  if (end < 0) return std::nullopt;
  return std::int64_t(end);
}

bool DosFiles::write(int number, std::string_view bytes) {
  OpenFile* file = find(number);
  if (!file || !file->output) return false;
  // True means that the stream took every byte; some may stay in its buffer until length flushes
  // it or the file is closed.
  return std::fwrite(bytes.data(), 1, bytes.size(), file->output) == bytes.size();
}

}  // namespace kemt
