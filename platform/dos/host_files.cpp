#include "platform/dos/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kemt::host_files {
namespace {

namespace fs = std::filesystem;

// The longest file name most host file systems take.
constexpr std::size_t MAX_HOST_NAME_BYTES = 255;
// How many temporary names are tried before the folder counts as full.
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;
constexpr std::string_view TEMPORARY_MARK = ".kemt-tmp-";

// Opens without ever waiting: a pipe without a writer would block, and a
// terminal would become the controlling one.
Descriptor openNonBlocking(const fs::path& path, int flags) {
  return Descriptor(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
}

// The opened descriptor as an ordinary file, blocking again for its reads
// and writes; nothing when it reached anything else.
std::optional<OpenedFile> asOrdinaryFile(Descriptor descriptor, struct stat& status) {
  if (!descriptor.isOpen() || ::fstat(descriptor.number(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  const int flags = ::fcntl(descriptor.number(), F_GETFL);
  if (flags < 0 || ::fcntl(descriptor.number(), F_SETFL, flags & ~O_NONBLOCK) != 0) return std::nullopt;
  return OpenedFile{std::move(descriptor), std::uint64_t(status.st_size),
                    Identity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)}};
}

// Whether the path is an ordinary file (true) or names nothing (false);
// nothing for anything else, a link that leads nowhere (writing through it
// would make its target) or when the host cannot tell.
std::optional<bool> ordinaryOrMissing(const fs::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return true;
  }
  if (errno != ENOENT || ::lstat(path.c_str(), &status) == 0) return std::nullopt;
  return false;
}

// A hidden name beside the target, unique to this process and attempt:
// ".NAME.kemt-tmp-PID-N", the name cut short where it would not fit.
fs::path temporaryNameFor(const fs::path& target, int attempt) {
  const std::string tail = std::string(TEMPORARY_MARK) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
  std::string name = target.filename().string();
  const std::size_t room = MAX_HOST_NAME_BYTES - 1 - tail.size();
  if (name.size() > room) name.resize(room);
  return target.parent_path() / ("." + name + tail);
}

// The type a folder's listing gives an entry.
fs::file_type typeOfListed(unsigned char listedType) {
  switch (listedType) {
    case DT_REG: return fs::file_type::regular;
    case DT_DIR: return fs::file_type::directory;
    case DT_LNK: return fs::file_type::symlink;
    case DT_FIFO: return fs::file_type::fifo;
    case DT_CHR: return fs::file_type::character;
    case DT_BLK: return fs::file_type::block;
    case DT_SOCK: return fs::file_type::socket;
    default: return fs::file_type::none;
  }
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    close();
    number_ = std::exchange(other.number_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() { close(); }

int Descriptor::close() {
  if (number_ < 0) return 0;
  // The descriptor is gone whatever close() says, even when interrupted.
  const int result = ::close(std::exchange(number_, -1));
  return result == 0 || errno == EINTR ? 0 : errno;
}

std::optional<OpenedFile> openOrdinary(const std::filesystem::path& path, Access access) {
  const std::optional<bool> exists = ordinaryOrMissing(path);
  if (!exists || (!*exists && access == Access::Read)) return std::nullopt;
  if (access == Access::Append && isReadOnly(path)) return std::nullopt;
  const int flags = access == Access::Append ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY;
  struct stat status;
  return asOrdinaryFile(openNonBlocking(path, flags), status);
}

bool isReadOnly(const std::filesystem::path& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0;
}

void removeIfStill(const std::filesystem::path& path, const Identity& identity) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return;
  if (Identity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)} == identity) ::unlink(path.c_str());
}

std::size_t readSome(const Descriptor& descriptor, std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(descriptor.number(), buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += std::size_t(got);
  }
  return done;
}

int writeAll(const Descriptor& descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(descriptor.number(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(std::size_t(put));
  }
  return 0;
}

int truncateTo(const Descriptor& descriptor, std::uint64_t lengthBytes) {
  return ::ftruncate(descriptor.number(), off_t(lengthBytes)) == 0 ? 0 : errno;
}

void forEachEntryIn(const std::filesystem::path& folder,
                    const std::function<void(std::string_view name, std::filesystem::file_type type)>& visit) {
  DIR* const listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(name, typeOfListed(entry->d_type));
  }
  ::closedir(listing);
}

std::optional<Replacement> Replacement::begin(const std::filesystem::path& target) {
  const std::optional<bool> exists = ordinaryOrMissing(target);
  if (!exists) return std::nullopt;
  Replacement replacement;
  replacement.target_ = target;
  struct stat old {};
  std::optional<OpenedFile> oldFile;
  if (*exists) {
    // The new contents go beside the file a link leads to, so that the link keeps leading there.
    struct stat entry;
    if (::lstat(target.c_str(), &entry) != 0) return std::nullopt;
    if (S_ISLNK(entry.st_mode)) {
      std::error_code error;
      replacement.target_ = fs::canonical(target, error);
      if (error) return std::nullopt;
    }
    // The old file must be one that a plain write could write.
    if (isReadOnly(replacement.target_)) return std::nullopt;
    oldFile = asOrdinaryFile(openNonBlocking(replacement.target_, O_WRONLY), old);
  } else {
    // A new file is there, empty, from the start, as a plain write would make it.
    oldFile = asOrdinaryFile(openNonBlocking(target, O_WRONLY | O_CREAT | O_EXCL), old);
  }
  if (!oldFile) return std::nullopt;
  // Where the new contents cannot be started, a file made just now goes again.
  const auto fail = [&]() -> std::optional<Replacement> {
    if (!*exists) ::unlink(target.c_str());
    return std::nullopt;
  };
  replacement.replaced_ = oldFile->identity;
  replacement.madeTarget_ = !*exists;
  const auto writeInPlace = [&]() -> std::optional<Replacement> {
    if (::ftruncate(oldFile->descriptor.number(), 0) != 0) return fail();
    replacement.descriptor_ = std::move(oldFile->descriptor);
    return std::move(replacement);
  };
  if (old.st_nlink > 1) return writeInPlace();

  for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
    const fs::path temporary = temporaryNameFor(replacement.target_, attempt);
    Descriptor descriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!descriptor.isOpen()) {
      if (errno == EEXIST) continue;
      if (errno == EACCES || errno == EPERM) return writeInPlace();
      return fail();
    }
    // The old owner where the host allows it; otherwise the new file stays ours.
    [[maybe_unused]] const int ownerKept = ::fchown(descriptor.number(), old.st_uid, old.st_gid);
    ::fchmod(descriptor.number(), old.st_mode & 07777);
    replacement.descriptor_ = std::move(descriptor);
    replacement.temporary_ = temporary;
    return replacement;
  }
  return fail();
}

Replacement::Replacement(Replacement&& other) noexcept
    : descriptor_(std::move(other.descriptor_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      replaced_(other.replaced_),
      madeTarget_(other.madeTarget_),
      finished_(std::exchange(other.finished_, true)) {}

Replacement::~Replacement() { abandon(); }

void Replacement::setPermissions(unsigned permissions) {
  if (descriptor_.isOpen()) ::fchmod(descriptor_.number(), permissions & 07777);
}

int Replacement::commit() {
  if (finished_) return EBADF;
  finished_ = true;
  int error = descriptor_.close();
  if (!temporary_.empty()) {
    if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary_.c_str());
  }
  if (error != 0 && madeTarget_) removeIfStill(target_, replaced_);
  return error;
}

void Replacement::abandon() {
  if (finished_) return;
  finished_ = true;
  descriptor_.close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  if (madeTarget_) removeIfStill(target_, replaced_);
}



}  // namespace kemt::host_files
