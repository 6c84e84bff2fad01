#include "platform/dos/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kemt {

struct DosFiles::OpenFile {
  FileMode mode;
  // Input files are read whole at open; sequential input stops at the first
  // byte 26. Binary files are read through a buffered stream.
  std::string data;
  std::size_t position = 0;
  std::size_t endOfText = 0;
  std::FILE* stream = nullptr;  // output, append and binary files
  std::uint64_t binaryLength = 0;
  std::uint64_t binaryPosition = 0;
  std::filesystem::path hostPath;

  ~OpenFile() {
    if (stream) std::fclose(stream);
  }
  bool writes() const { return mode == FileMode::Output || mode == FileMode::Append; }
  bool atEnd() const {
    if (mode == FileMode::Binary) return binaryPosition >= binaryLength;
    return position >= endOfText;
  }
  char peek() const { return data[position]; }
  // Consumes a line end at the position: CR, CR LF or LF.
  bool skipLineEnd() {
    if (atEnd()) return false;
    if (peek() == '\r') {
      ++position;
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

namespace {

constexpr std::size_t STREAM_BUFFER_BYTES = 64 * 1024;

}  // namespace

DosFiles::DosFiles(Drives& drives) : drives_(drives) {}
DosFiles::~DosFiles() = default;

bool DosFiles::open(int number, std::string_view dosName, FileMode mode) {
  if (number < 1 || number > MAX_FILE_NUMBER || files_[number]) return false;
  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  if (mode == FileMode::Input) {
    const auto path = drives_.findExisting(dosName);
    if (!path || !readWhole(*file, *path)) return false;
  } else if (mode == FileMode::Binary) {
    const auto path = drives_.findExisting(dosName);
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) return false;
    file->stream = std::fopen(path->c_str(), "rb");
    if (!file->stream) return false;
    std::setvbuf(file->stream, nullptr, _IOFBF, STREAM_BUFFER_BYTES);
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error) return false;
    file->binaryLength = size;
    file->hostPath = *path;
  } else {
    const auto path = drives_.forWriting(dosName);
    if (!path) return false;
    file->stream = std::fopen(path->c_str(), mode == FileMode::Output ? "wb" : "ab");
    if (!file->stream) return false;
    std::setvbuf(file->stream, nullptr, _IOFBF, STREAM_BUFFER_BYTES);
    file->hostPath = *path;
  }
  files_[number] = std::move(file);
  return true;
}

bool DosFiles::openHostFile(int number, const std::filesystem::path& hostPath) {
  if (number < 1 || number > MAX_FILE_NUMBER || files_[number]) return false;
  auto file = std::make_unique<OpenFile>();
  file->mode = FileMode::Input;
  if (!readWhole(*file, hostPath)) return false;
  files_[number] = std::move(file);
  return true;
}

bool DosFiles::readWhole(OpenFile& file, const std::filesystem::path& hostPath) {
  // A directory opens as a stream but throws on the first read.
  std::error_code error;
  if (std::filesystem::is_directory(hostPath, error)) return false;
  std::ifstream stream(hostPath, std::ios::binary);
  if (!stream) return false;
  file.data.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (stream.bad()) return false;
  file.endOfText = file.data.size();
  const std::size_t stop = file.data.find(END_OF_TEXT);
  if (stop != std::string::npos) file.endOfText = stop;
  file.hostPath = hostPath;
  return true;
}

std::filesystem::path DosFiles::hostPath(int number) const {
  const OpenFile* file = find(number);
  return file ? file->hostPath : std::filesystem::path{};
}

bool DosFiles::isOpen(int number) const { return find(number) != nullptr; }

bool DosFiles::close(int number) {
  if (number < 1 || number > MAX_FILE_NUMBER || !files_[number]) return true;
  OpenFile& file = *files_[number];
  bool flushed = true;
  if (file.stream) {
    flushed = std::fclose(file.stream) == 0;
    file.stream = nullptr;
  }
  files_[number].reset();
  return flushed;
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

std::optional<std::string> DosFiles::readLine(int number) {
  OpenFile* file = findInput(number);
  if (!file || file->atEnd()) return std::nullopt;
  const std::size_t begin = file->position;
  while (!file->atEnd() && file->peek() != '\r' && file->peek() != '\n') ++file->position;
  std::string line = file->data.substr(begin, file->position - begin);
  file->skipLineEnd();
  return line;
}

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
    file->skipLineEnd();
  }
  return item;
}

std::size_t DosFiles::readBytes(int number, std::span<std::uint8_t> buffer) {
  OpenFile* file = find(number);
  if (!file || file->writes()) return 0;
  if (file->mode == FileMode::Binary) {
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file->stream);
    file->binaryPosition += read;
    return read;
  }
  const std::size_t count = std::min(buffer.size(), file->endOfText - file->position);
  std::copy_n(file->data.data() + file->position, count, reinterpret_cast<char*>(buffer.data()));
  file->position += count;
  return count;
}

bool DosFiles::atEnd(int number) const {
  const OpenFile* file = find(number);
  return !file || file->writes() || file->atEnd();
}

std::optional<std::int64_t> DosFiles::length(int number) const {
  const OpenFile* file = find(number);
  if (!file) return std::nullopt;
  if (file->mode == FileMode::Input) return std::int64_t(file->data.size());
  if (file->mode == FileMode::Binary) return std::int64_t(file->binaryLength);
  std::fflush(file->stream);
  std::fseek(file->stream, 0, SEEK_END);
  const long end = std::ftell(file->stream);
  if (end < 0) return std::nullopt;
  return std::int64_t(end);
}

bool DosFiles::write(int number, std::string_view bytes) {
  OpenFile* file = find(number);
  if (!file || !file->writes()) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), file->stream) == bytes.size();
}

}  // namespace kemt
