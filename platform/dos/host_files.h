#pragma once
// The host's files as the drives open them. Only ordinary files are ever
// opened: a pipe, a device or a socket counts as no file at all, and opening
// one never waits (a pipe without a writer would hold the machine for ever).
// A file that is written whole is written beside its target under a hidden
// temporary name and put in the target's place in one step, so that the
// target holds its old contents or the new ones, never a part of them.
// Failures come back as values: nothing, or the host's error number.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace kemt::host_files {

// An open host file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int number() const { return number_; }
  bool isOpen() const { return number_ >= 0; }
  // Closes it now: 0, or the host's error number when closing reported one
  // (some file systems report a failed write only then).
  int close();

 private:
  int number_ = -1;
};

// Which file a descriptor reaches, whatever name it was opened by.
struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const Identity&) const = default;
};

// An ordinary file, open, with what the host said of it at that moment.
struct OpenedFile {
  Descriptor descriptor;
  std::uint64_t sizeBytes = 0;
  Identity identity;
};

enum class Access {
  Read,
  Append,  // writes go to the end; a missing file is made
};

// Opens the file at the path, after symbolic links, when it is an ordinary
// file (or, for appending, when there is none yet). Nothing for anything
// else, a read-only file to append to, or when the host refuses. A swap between the look and the opening is
// caught: the opened file itself is looked at again.
std::optional<OpenedFile> openOrdinary(const std::filesystem::path& path, Access access);

// Whether the path is a file that no one may write by its permission bits,
// as DOS's read-only attribute: such a file is neither written, removed nor
// renamed, even where the host would let this process do so (as root).
bool isReadOnly(const std::filesystem::path& path);

// Removes the file at the path when it is still that file, not one that
// has taken its name since: for a file made just now that a failure undoes.
void removeIfStill(const std::filesystem::path& path, const Identity& identity);

// Reads up to buffer.size() bytes at the descriptor's position: fewer only
// at the end of the file or when the host fails.
std::size_t readSome(const Descriptor& descriptor, std::span<std::uint8_t> buffer);
// Writes every byte: 0, or the host's error number.
int writeAll(const Descriptor& descriptor, std::string_view bytes);
// Cuts the file back to the length, as it was before bytes were added: 0,
// or the host's error number.
int truncateTo(const Descriptor& descriptor, std::uint64_t lengthBytes);

// Calls `visit` with the name of every entry of the folder but "." and "..",
// in the host's order, and the entry's type as the listing gives it
// (file_type::none where the file system does not say; a link is a
// symlink), without looking at any entry: lookups read folders this way
// without building a path for each entry. Visits nothing when the folder
// cannot be read.
void forEachEntryIn(const std::filesystem::path& folder,
                    const std::function<void(std::string_view name, std::filesystem::file_type type)>& visit);

// New contents for a file, written beside it and put in its place by commit().
// Where the folder cannot take another file but the target may be written,
// and for a target with several names (hard links), the target is emptied
// and written in place instead, as a plain write would.
class Replacement {
 public:
  // Starts the new contents of the ordinary file at the path, or of a file
  // still to be made there, which is made empty at once; nothing when the
  // path names anything else, the target may not be written (or is
  // read-only) or the folder takes no file. The new contents keep the permissions and, where the
  // host allows, the owner of the old.
  static std::optional<Replacement> begin(const std::filesystem::path& target);
  Replacement(Replacement&& other) noexcept;
  Replacement& operator=(Replacement&&) = delete;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  // Drops what was not committed.
  ~Replacement();

  const Descriptor& descriptor() const { return descriptor_; }
  // The file that commit() replaces.
  Identity replaced() const { return replaced_; }
  // Gives the new contents these permission bits, as a copy takes its source's.
  void setPermissions(unsigned permissions);
  // Puts the new contents in the target's place: 0, or the host's error
  // number, in which case the target keeps its old contents (or, when
  // begin() made it, is gone again) and the temporary is gone.
  int commit();
  // Drops the new contents; the target keeps its old ones, and a target
  // that begin() made is removed again.
  void abandon();

 private:
  Replacement() = default;

  Descriptor descriptor_;
  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty when written in place
  Identity replaced_;
  bool madeTarget_ = false;  // begin() made the target, so a failure removes it
  bool finished_ = false;
};

}  // namespace kemt::host_files
