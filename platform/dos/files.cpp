#include "platform/dos/files.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace kemt {
namespace {

// How much of a file is read at a time, and written at a time.
constexpr std::size_t STREAM_BUFFER_BYTES = 64 * 1024;
// The first reading of a file is short: many readers want its first line only.
constexpr std::size_t FIRST_READ_BYTES = 4 * 1024;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

struct DosFiles::OpenFile {
  FileMode mode;
  std::string dosName;  // as the program named it
  std::filesystem::path hostPath;
  host_files::Descriptor descriptor;                   // input, binary and append files
  std::optional<host_files::Replacement> replacement;  // output files

  // Reading. The bytes from `next` to `filled` of the buffer are the file's
  // next ones. An input file keeps that part filled while the file has
  // more, so that its end is known without reading; its text stops for good
  // at the first byte 26. A binary file fills its buffer when it is read.
  host_files::Identity identity;  // appended files too, to undo one made just now
  std::unique_ptr<std::uint8_t[]> buffer;
  std::size_t capacity = 0;
  std::size_t next = 0;
  std::size_t filled = 0;
  std::uint64_t lengthBytes = 0;     // as the file was opened
  std::uint64_t unreadBytes = 0;     // of that length, not yet in the buffer
  std::uint64_t deliveredBytes = 0;  // binary files: handed out so far

  // Writing: bytes not yet handed to the host, the file's length so far,
  // an appended file's length when it was opened and the host's error
  // number of the first write that failed.
  std::string pending;
  std::uint64_t writtenBytes = 0;
  std::uint64_t appendedFromBytes = 0;
  bool appendMadeFile = false;  // a failure then removes it again
  int writeError = 0;
  // The NUL device: reads as empty, and takes every byte written without keeping it.
  bool discards = false;

  bool writes() const { return mode == FileMode::Output || mode == FileMode::Append; }
  bool atEnd() const {
    if (mode == FileMode::Binary) return deliveredBytes >= lengthBytes;
    return next == filled;
  }

  // Reads the next part of the file into the buffer, which is used up.
  void refill() {
    next = filled = 0;
    if (unreadBytes == 0) return;
    const std::size_t room = unreadBytes == lengthBytes ? std::min(capacity, FIRST_READ_BYTES) : capacity;
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(unreadBytes, room));
    filled = host_files::readSome(descriptor, std::span(buffer.get(), wanted));
    // A file that became shorter, or failed to read, ends here.
    unreadBytes = filled < wanted ? 0 : unreadBytes - filled;
    if (mode == FileMode::Input) {
      const std::uint8_t* const stop = std::find(buffer.get(), buffer.get() + filled, std::uint8_t(END_OF_TEXT));
      if (stop != buffer.get() + filled) {
        filled = std::size_t(stop - buffer.get());
        unreadBytes = 0;
      }
    }
  }

  // Input files: the next byte, and moving past it.
  char peek() const { return char(buffer[next]); }
  void advance() {
    if (++next == filled) refill();
  }
  // Input files: appends the bytes up to the first one that stops it, or to the end.
  template <typename Stop>
  void takeUntil(std::string& taken, Stop stops) {
    while (next < filled) {
      const char* const begin = reinterpret_cast<const char*>(buffer.get()) + next;
      const char* const end = reinterpret_cast<const char*>(buffer.get()) + filled;
      const char* const found = std::find_if(begin, end, stops);
      taken.append(begin, found);
      next += std::size_t(found - begin);
      if (found != end) return;
      refill();
    }
  }
  // Consumes a line end at the position: CR, CR LF or LF.
  bool skipLineEnd() {
    if (atEnd()) return false;
    if (peek() == '\r') {
      advance();
      if (!atEnd() && peek() == '\n') advance();
      return true;
    }
    if (peek() == '\n') {
      advance();
      return true;
    }
    return false;
  }
  // Copies the next bytes out: as many as fit, fewer at the end of the file.
  std::size_t take(std::span<std::uint8_t> out) {
    std::size_t copied = 0;
    while (copied < out.size()) {
      if (next == filled) {
        refill();
        if (next == filled) break;
      }
      const std::size_t count = std::min(out.size() - copied, filled - next);
      std::memcpy(out.data() + copied, buffer.get() + next, count);
      next += count;
      copied += count;
    }
    if (mode == FileMode::Input && next == filled) refill();
    deliveredBytes += copied;
    return copied;
  }

  const host_files::Descriptor& writeDescriptor() const {
    return replacement ? replacement->descriptor() : descriptor;
  }
  void flushPending() {
    if (writeError == 0) writeBytes(pending);
    pending.clear();
  }
  // Hands the bytes to the host. When that fails, an appended file is cut
  // back to its length before it was opened, so that no torn record stays,
  // or removed when opening it made it.
  void writeBytes(std::string_view bytes) {
    writeError = host_files::writeAll(writeDescriptor(), bytes);
    if (writeError == 0 || mode != FileMode::Append) return;
    if (appendMadeFile) {
      host_files::removeIfStill(hostPath, identity);
    } else {
      host_files::truncateTo(descriptor, appendedFromBytes);
    }
  }
  // Writes what is pending and closes: an output file then replaces the old
  // one, unless a write failed, which leaves the old one.
  FileOutcome finish() {
    if (!writes() || discards) return FileOutcome::success();
    flushPending();
    int error = writeError;
    if (replacement) {
      if (error == 0) {
        error = replacement->commit();
      } else {
        replacement->abandon();
      }
    } else {
      const int closeError = descriptor.close();
      if (error == 0) error = closeError;
    }
    return error == 0 ? FileOutcome::success() : FileOutcome::failure(error);
  }
};

DosFiles::DosFiles(Drives& drives) : drives_(drives) {}
DosFiles::~DosFiles() { closeAll(); }

bool DosFiles::open(int number, std::string_view dosName, FileMode mode) {
  ++operations_;
  if (number < 1 || number > MAX_FILE_NUMBER || files_[number]) return false;
  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  file->dosName.assign(dosName);
  if (const auto device = drives_.deviceOf(dosName)) {
    if (*device != dos_names::Device::Null) return false;
    file->discards = true;
  } else if (mode == FileMode::Input || mode == FileMode::Binary) {
    const auto path = drives_.findExisting(dosName);
    if (!path || !startReading(*file, *path)) return false;
  } else {
    const auto path = drives_.forWriting(dosName);
    if (!path) return false;
    if (mode == FileMode::Output) {
      auto replacement = host_files::Replacement::begin(*path);
      if (!replacement) return false;
      endReadsOf(replacement->replaced());
      file->replacement.emplace(std::move(*replacement));
    } else {
      std::error_code error;
      file->appendMadeFile = !std::filesystem::exists(*path, error) && !error;
      auto opened = host_files::openOrdinary(*path, host_files::Access::Append);
      if (!opened) return false;
      file->descriptor = std::move(opened->descriptor);
      file->identity = opened->identity;
      file->writtenBytes = file->appendedFromBytes = opened->sizeBytes;
    }
    file->hostPath = *path;
  }
  files_[number] = std::move(file);
  return true;
}

bool DosFiles::openHostFile(int number, const std::filesystem::path& hostPath) {
  ++operations_;
  if (number < 1 || number > MAX_FILE_NUMBER || files_[number]) return false;
  auto file = std::make_unique<OpenFile>();
  file->mode = FileMode::Input;
  if (!startReading(*file, hostPath)) return false;
  files_[number] = std::move(file);
  return true;
}

bool DosFiles::startReading(OpenFile& file, const std::filesystem::path& hostPath) const {
  auto opened = host_files::openOrdinary(hostPath, host_files::Access::Read);
  if (!opened) return false;
  file.descriptor = std::move(opened->descriptor);
  file.identity = opened->identity;
  const bool beingReplaced = std::any_of(files_.begin(), files_.end(), [&](const auto& other) {
    return other && other->replacement && other->replacement->replaced() == opened->identity;
  });
  file.lengthBytes = file.unreadBytes = beingReplaced ? 0 : opened->sizeBytes;
  // A small file gets a buffer of its own size.
  file.capacity = std::size_t(std::clamp<std::uint64_t>(opened->sizeBytes, 1, STREAM_BUFFER_BYTES));
  file.buffer = std::make_unique_for_overwrite<std::uint8_t[]>(file.capacity);
  file.hostPath = hostPath;
  if (file.mode == FileMode::Input) file.refill();
  return true;
}

// Opening a file for output empties it for whoever reads it by bytes, as
// emptying it in place would: they read what they hold already, then nothing.
void DosFiles::endReadsOf(const host_files::Identity& identity) {
  for (auto& file : files_) {
    if (file && file->mode == FileMode::Binary && file->identity == identity) file->unreadBytes = 0;
  }
}

std::filesystem::path DosFiles::hostPath(int number) const {
  const OpenFile* file = find(number);
  return file ? file->hostPath : std::filesystem::path{};
}

bool DosFiles::isOpen(int number) const { return find(number) != nullptr; }

FileOutcome DosFiles::close(int number) {
  ++operations_;
  if (number < 1 || number > MAX_FILE_NUMBER || !files_[number]) return FileOutcome::success();
  const std::unique_ptr<OpenFile> file = std::move(files_[number]);
  return file->finish();
}

void DosFiles::closeAll() {
  for (int number = 1; number <= MAX_FILE_NUMBER; ++number) close(number);
}

std::vector<OpenFileFacts> DosFiles::openFiles() const {
  std::vector<OpenFileFacts> open;
  for (int number = 1; number <= MAX_FILE_NUMBER; ++number) {
    if (const OpenFile* file = files_[std::size_t(number)].get()) open.push_back({number, file->dosName, file->mode});
  }
  return open;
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
  ++operations_;
  OpenFile* file = findInput(number);
  if (!file || file->atEnd()) return std::nullopt;
  std::string line;
  file->takeUntil(line, isLineEnd);
  file->skipLineEnd();
  return line;
}

std::optional<std::string> DosFiles::readItem(int number) {
  ++operations_;
  OpenFile* file = findInput(number);
  if (!file || file->atEnd()) return std::nullopt;
  while (!file->atEnd() && file->peek() == ' ') file->advance();
  std::string item;
  file->takeUntil(item, [](char c) { return c == ',' || isLineEnd(c); });
  if (!file->atEnd() && file->peek() == ',') {
    file->advance();
  } else {
    file->skipLineEnd();
  }
  return item;
}

std::optional<std::string> DosFiles::readNumberItem(int number) {
  ++operations_;
  OpenFile* file = findInput(number);
  if (!file) return std::nullopt;
  while (!file->atEnd()) {
    if (file->peek() == ' ') {
      file->advance();
    } else if (!file->skipLineEnd()) {
      break;
    }
  }
  if (file->atEnd()) return std::nullopt;
  std::string item;
  file->takeUntil(item, [](char c) { return c == ' ' || c == ',' || isLineEnd(c); });
  if (!file->atEnd() && file->peek() == ',') {
    file->advance();
  } else {
    file->skipLineEnd();
  }
  return item;
}

std::size_t DosFiles::readBytes(int number, std::span<std::uint8_t> buffer) {
  ++operations_;
  OpenFile* file = find(number);
  if (!file || file->writes()) return 0;
  return file->take(buffer);
}

bool DosFiles::atEnd(int number) const {
  const OpenFile* file = find(number);
  return !file || file->writes() || file->atEnd();
}

std::optional<std::int64_t> DosFiles::length(int number) const {
  const OpenFile* file = find(number);
  if (!file) return std::nullopt;
  return std::int64_t(file->writes() ? file->writtenBytes : file->lengthBytes);
}

FileOutcome DosFiles::write(int number, std::string_view bytes) {
  ++operations_;
  OpenFile* file = find(number);
  if (!file || !file->writes()) return FileOutcome::failure();
  if (file->discards) return FileOutcome::success();
  if (file->writeError == 0) {
    file->writtenBytes += bytes.size();
    if (file->pending.size() + bytes.size() < STREAM_BUFFER_BYTES) {
      file->pending.append(bytes);
    } else {
      // What fills the buffer goes to the host at once, after what is pending.
      file->flushPending();
      if (file->writeError == 0) file->writeBytes(bytes);
    }
  }
  return file->writeError == 0 ? FileOutcome::success() : FileOutcome::failure(file->writeError);
}

}  // namespace kemt
