#include "platform/dos/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/dos/host_files.h"
#include "platform/dos/names.h"

namespace kemt {
namespace {

namespace fs = std::filesystem;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

constexpr std::size_t COPY_CHUNK_BYTES = 64 * 1024;

// What copying the bytes of one file to another came to.
struct CopiedBytes {
  std::uintmax_t bytes = 0;
  bool sourceRead = true;  // false when the source ended early, failed or has no length of its own
  int writeError = 0;      // the host's error number of the write that failed
};

// Copies a file opened for reading to another, up to the length it had when
// opened. A file that the host gives as empty but that has bytes (such as
// the host's own reports under /proc) counts as unreadable: its length is
// unknown, so that any copy of it would be a guess.
CopiedBytes copyBytes(const host_files::OpenedFile& from, const host_files::Descriptor& to) {
  CopiedBytes result;
  if (from.sizeBytes == 0) {
    std::uint8_t probe;
    result.sourceRead = host_files::readSome(from.descriptor, std::span(&probe, 1)) == 0;
    return result;
  }
  // No larger than the file, as most are small, and not cleared first:
  // only the bytes read into it are ever written out.
  const std::size_t chunkBytes = std::size_t(std::min<std::uintmax_t>(from.sizeBytes, COPY_CHUNK_BYTES));
  const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(chunkBytes);
  while (result.bytes < from.sizeBytes) {
    const std::size_t wanted = std::size_t(std::min<std::uintmax_t>(from.sizeBytes - result.bytes, chunkBytes));
    const std::size_t got = host_files::readSome(from.descriptor, std::span(chunk.get(), wanted));
    result.writeError =
        host_files::writeAll(to, std::string_view(reinterpret_cast<const char*>(chunk.get()), got));
    if (result.writeError != 0) return result;
    result.bytes += got;
    if (got < wanted) {
      result.sourceRead = false;
      return result;
    }
  }
  return result;
}

// The drive index of a letter, -1 for a byte that is no letter.
int driveIndexOf(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// A DOS name taken apart: its drive, whether it starts at the root, its parts.
struct ParsedName {
  int drive = -1;          // -1: the current drive
  bool fromRoot = false;
  std::vector<std::string> parts;
  bool endsWithSeparator = false;
  bool bare = false;       // nothing after the drive letter
};

std::optional<ParsedName> parseName(std::string_view name) {
  if (name.size() > dos_names::MAX_NAME_BYTES) return std::nullopt;
  ParsedName parsed;
  if (name.size() >= 2 && name[1] == ':') {
    parsed.drive = driveIndexOf(name[0]);
    if (parsed.drive < 0) return std::nullopt;
    name.remove_prefix(2);
  }
  parsed.bare = name.empty();
  parsed.fromRoot = !name.empty() && isSeparator(name.front());
  parsed.endsWithSeparator = !name.empty() && isSeparator(name.back());
  std::string part;
  for (const char c : name) {
    if (isSeparator(c)) {
      if (!part.empty()) parsed.parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parsed.parts.push_back(std::move(part));
  return parsed;
}

// Whether a canonical path lies in a canonical folder or is that folder.
bool isWithin(const fs::path& folder, const fs::path& path) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

Drives::Drives(const std::filesystem::path& driveC) {
  if (!mapDrive('C', driveC)) {
    // A folder that is not there: the drive exists and every name on it is missing.
    Drive& drive = letters_[2];
    drive.mapped = true;
    drive.root = fs::absolute(driveC).lexically_normal();
  }
}

bool Drives::mapDrive(char letter, const std::filesystem::path& folder) {
  const int index = driveIndexOf(letter);
  if (index < 0) return false;
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  if (error || !fs::is_directory(root, error)) return false;
  letters_[std::size_t(index)] = Drive{true, root, {}};
  return true;
}

bool Drives::isMapped(char letter) const {
  const int index = driveIndexOf(letter);
  return index >= 0 && letters_[std::size_t(index)].mapped;
}

bool Drives::selectDrive(char letter) {
  if (!isMapped(letter)) return false;
  currentDrive_ = driveIndexOf(letter);
  return true;
}

std::filesystem::path Drives::hostPathOf(const Location& location) const {
  fs::path path = letters_[std::size_t(location.drive)].root;
  for (const std::string& part : location.parts) path /= part;
  return path;
}

// Symbolic links may lead anywhere: every link on the way must lead to a
// place in the drive's folder, and a link that leads nowhere counts as
// leading out, since writing through it would create its target. The root
// is canonical and every other part is a name in its parent, so links are
// the only way out.
bool Drives::staysInside(const Location& location) const {
  const fs::path& root = letters_[std::size_t(location.drive)].root;
  fs::path path = root;
  std::error_code error;
  for (const std::string& part : location.parts) {
    path /= part;
    if (!fs::is_symlink(fs::symlink_status(path, error))) continue;
    const fs::path target = fs::canonical(path, error);
    if (error || !isWithin(root, target)) return false;
  }
  return true;
}

std::vector<DirectoryEntry> Drives::readDirectory(const std::filesystem::path& directory,
                                                     int drive) const {
  const fs::path& root = letters_[std::size_t(drive)].root;
  std::vector<DirectoryEntry> entries;
  host_files::forEachEntryIn(directory, [&](std::string_view name, fs::file_type type) {
    if (name.front() == '.') return;  // hidden
    DirectoryEntry entry;
    entry.hostName = std::string(name);
    entry.hostPath = directory / entry.hostName;
    // The listing itself tells the kind of most entries; only a link, or a
    // file system that does not say, makes the host look at the entry.
    std::error_code statusError;
    if (type == fs::file_type::none) type = fs::symlink_status(entry.hostPath, statusError).type();
    if (statusError) return;
    if (type == fs::file_type::symlink) {
      const fs::path target = fs::canonical(entry.hostPath, statusError);
      if (statusError || !isWithin(root, target)) return;  // dangling, or leads out
      type = fs::status(entry.hostPath, statusError).type();
      if (statusError) return;
    }
    if (type == fs::file_type::regular) {
      entry.kind = EntryKind::File;
    } else if (type == fs::file_type::directory) {
      entry.kind = EntryKind::Directory;
    } else {
      return;  // devices, pipes and sockets are no DOS files
    }
    entries.push_back(std::move(entry));
  });
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const DirectoryEntry& entry : entries) names.push_back(entry.hostName);
  const std::vector<std::string> shortNames = dos_names::shortNamesOf(names);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].shortName = shortNames[i];
  return entries;
}

std::optional<std::string> Drives::findEntry(const std::filesystem::path& directory, int drive,
                                                const std::string& part) const {
  std::error_code error;
  if (fs::exists(fs::symlink_status(directory / part, error))) return part;
  // Past a name that differs only in case, the part can only be an alias,
  // and every alias holds a "~": the folder's short names are worked out
  // only when an entry's alias could be the part. A name that fits the
  // 8.3 form has an alias only when another differs from it only in case;
  // that other one makes the same alias parts, so it is gathered too.
  const bool mayBeAlias = part.find('~') != std::string::npos;
  const std::string wanted = mayBeAlias ? dos_names::upperAscii(part) : std::string();
  std::optional<std::string> best;
  bool someAliasMayFit = false;
  std::vector<std::string> fittingNamesThatMayClash;
  host_files::forEachEntryIn(directory, [&](std::string_view name, fs::file_type) {
    if (dos_names::equalIgnoringCase(name, part) && (!best || name < *best)) best = std::string(name);
    if (!mayBeAlias || someAliasMayFit || !dos_names::mayBeAliasOf(name, wanted)) return;
    if (!dos_names::fitsShortForm(dos_names::upperAscii(name))) {
      someAliasMayFit = true;
      return;
    }
    for (const std::string& fitting : fittingNamesThatMayClash) {
      if (dos_names::equalIgnoringCase(name, fitting)) someAliasMayFit = true;
    }
    fittingNamesThatMayClash.emplace_back(name);
  });
  if (best) return best;
  if (!someAliasMayFit) return std::nullopt;
  for (DirectoryEntry& entry : readDirectory(directory, drive)) {
    if (entry.shortName == wanted) return std::move(entry.hostName);
  }
  return std::nullopt;
}

std::optional<Drives::Location> Drives::resolve(std::string_view dosName,
                                                      LastPart lastPart) const {
  const std::optional<ParsedName> parsed = parseName(dosName);
  if (!parsed) return std::nullopt;
  Location location;
  location.drive = parsed->drive < 0 ? currentDrive_ : parsed->drive;
  const Drive& drive = letters_[std::size_t(location.drive)];
  if (!drive.mapped) return std::nullopt;
  if (!parsed->fromRoot) location.parts = drive.current;
  for (std::size_t i = 0; i < parsed->parts.size(); ++i) {
    const std::string& part = parsed->parts[i];
    const bool last = i + 1 == parsed->parts.size();
    if (part == ".") continue;
    if (part == "..") {
      if (location.parts.empty()) return std::nullopt;  // above the drive's root
      location.parts.pop_back();
      continue;
    }
    if (!dos_names::isValidPart(part) || dos_names::deviceNamed(part)) return std::nullopt;
    std::optional<std::string> entry = findEntry(hostPathOf(location), location.drive, part);
    if (!entry) {
      if (!(last && lastPart == LastPart::MayBeNew)) return std::nullopt;
      location.exists = false;
      entry = part;
    }
    location.parts.push_back(std::move(*entry));
  }
  if (!staysInside(location)) return std::nullopt;
  return location;
}

std::optional<std::filesystem::path> Drives::findExisting(std::string_view dosName) const {
  if (dosName.empty()) return std::nullopt;
  const auto location = resolve(dosName, LastPart::MustExist);
  if (!location) return std::nullopt;
  return hostPathOf(*location);
}

std::optional<std::filesystem::path> Drives::findDirectory(std::string_view dosName) const {
  const auto location = resolve(dosName, LastPart::MustExist);
  if (!location) return std::nullopt;
  const fs::path path = hostPathOf(*location);
  std::error_code error;
  if (!fs::is_directory(path, error)) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> Drives::forWriting(std::string_view dosName) const {
  const auto parsed = parseName(dosName);
  if (!parsed || parsed->parts.empty() || parsed->endsWithSeparator) return std::nullopt;
  const auto location = resolve(dosName, LastPart::MayBeNew);
  if (!location || location->parts.empty()) return std::nullopt;
  const fs::path path = hostPathOf(*location);
  std::error_code error;
  // A directory, a pipe or a device is nothing a file can be written to.
  if (location->exists && !fs::is_regular_file(path, error)) return std::nullopt;
  return path;
}

std::optional<dos_names::Device> Drives::deviceOf(std::string_view dosName) const {
  const auto parsed = parseName(dosName);
  if (!parsed || parsed->parts.empty() || parsed->endsWithSeparator) return std::nullopt;
  const auto device = dos_names::deviceNamed(parsed->parts.back());
  if (!device || !findDirectory(dosName.substr(0, dos_names::lastPartStart(dosName)))) return std::nullopt;
  return device;
}

bool Drives::changeDirectory(std::string_view dosPath) {
  const auto parsed = parseName(dosPath);
  if (!parsed || parsed->bare) return false;
  const auto location = resolve(dosPath, LastPart::MustExist);
  if (!location) return false;
  std::error_code error;
  if (!fs::is_directory(hostPathOf(*location), error)) return false;
  letters_[std::size_t(location->drive)].current = location->parts;
  return true;
}

// The DOS text of a place on a drive: each host name shown as its 8.3 name.
std::string Drives::textOf(int drive, const std::vector<std::string>& parts) const {
  std::string text = std::string(1, char('A' + drive)) + ":\\";
  fs::path parent = letters_[std::size_t(drive)].root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string shown = dos_names::upperAscii(part);
    for (const DirectoryEntry& entry : readDirectory(parent, drive)) {
      if (entry.hostName == part) shown = entry.shortName;
    }
    if (i > 0) text += '\\';
    text += shown;
    parent /= part;
  }
  return text;
}

std::optional<std::string> Drives::currentDirectoryText(char letter) const {
  if (!isMapped(letter)) return std::nullopt;
  const int index = driveIndexOf(letter);
  return textOf(index, letters_[std::size_t(index)].current);
}

std::optional<std::string> Drives::fullName(std::string_view dosName) const {
  const auto location = resolve(dosName, LastPart::MustExist);
  if (!location) return std::nullopt;
  return textOf(location->drive, location->parts);
}

std::filesystem::path Drives::currentHostDirectory() const {
  const Drive& drive = letters_[std::size_t(currentDrive_)];
  return hostPathOf(Location{currentDrive_, drive.current, true});
}

bool Drives::isRootOrCurrentDirectory(const std::filesystem::path& hostFolder) const {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(hostFolder, error);
  if (error) return false;
  for (int index = 0; index < DRIVE_COUNT; ++index) {
    const Drive& drive = letters_[std::size_t(index)];
    if (!drive.mapped) continue;
    if (real == drive.root) return true;
    const fs::path current = fs::weakly_canonical(hostPathOf(Location{index, drive.current, true}), error);
    if (!error && real == current) return true;
  }
  return false;
}

std::optional<std::vector<DirectoryEntry>> Drives::list(std::string_view pattern,
                                                           ListingKinds kinds) const {
  if (pattern.size() > dos_names::MAX_NAME_BYTES) return std::nullopt;
  const std::size_t nameStart = dos_names::lastPartStart(pattern);
  const std::string_view directoryPart = pattern.substr(0, nameStart);
  const std::string_view namePart = pattern.substr(nameStart);
  if (!dos_names::isValidPatternPart(namePart)) return std::nullopt;
  const auto location = resolve(directoryPart, LastPart::MustExist);
  if (!location) return std::nullopt;
  const fs::path directory = hostPathOf(*location);
  std::error_code error;
  if (!fs::is_directory(directory, error)) return std::nullopt;
  if (!dos_names::hasWildcard(namePart) && dos_names::deviceNamed(namePart)) return std::vector<DirectoryEntry>{};
  std::vector<DirectoryEntry> entries = readDirectory(directory, location->drive);
  std::erase_if(entries, [&](const DirectoryEntry& entry) {
    if (kinds == ListingKinds::FilesOnly && entry.kind != EntryKind::File) return true;
    return !dos_names::matchesPattern(namePart, entry.shortName);
  });
  for (DirectoryEntry& entry : entries) {
    if (entry.kind != EntryKind::File) continue;
    std::error_code sizeError;
    entry.size = fs::file_size(entry.hostPath, sizeError);
    if (sizeError) entry.size = 0;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.shortName < b.shortName; });
  return entries;
}

bool Drives::isFile(const std::filesystem::path& hostPath) const {
  std::error_code error;
  return fs::is_regular_file(hostPath, error);
}

bool Drives::isSameFile(const std::filesystem::path& source, const std::filesystem::path& target) const {
  std::error_code error;
  return fs::exists(target, error) && fs::equivalent(source, target, error);
}

std::optional<std::string> Drives::readFile(const std::filesystem::path& hostFile) const {
  const auto file = host_files::openOrdinary(hostFile, host_files::Access::Read);
  if (!file) return std::nullopt;
  std::string bytes(std::size_t(file->sizeBytes), '\0');
  bytes.resize(host_files::readSome(file->descriptor,
                                    std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())));
  return bytes;
}

FileOutcome Drives::copyFile(const std::filesystem::path& source, const std::filesystem::path& target) const {
  const auto input = host_files::openOrdinary(source, host_files::Access::Read);
  if (!input) return FileOutcome::failure();
  auto output = host_files::Replacement::begin(target);
  if (!output) return FileOutcome::failure();
  struct stat status;
  if (::fstat(input->descriptor.number(), &status) == 0) output->setPermissions(unsigned(status.st_mode));
  const CopiedBytes copied = copyBytes(*input, output->descriptor());
  if (copied.writeError != 0) return FileOutcome::failure(copied.writeError);
  if (!copied.sourceRead) return FileOutcome::failure();
  const int commitError = output->commit();
  return commitError == 0 ? FileOutcome::success() : FileOutcome::failure(commitError);
}

bool Drives::writeEmptyFile(const std::filesystem::path& target) const {
  auto output = host_files::Replacement::begin(target);
  return output && output->commit() == 0;
}

Drives::Addition Drives::appendFile(const std::filesystem::path& source, const host_files::Replacement& joined) const {
  const auto input = host_files::openOrdinary(source, host_files::Access::Read);
  if (!input) return Addition{std::nullopt, FileOutcome::success()};
  const off_t startBytes = ::lseek(joined.descriptor().number(), 0, SEEK_CUR);
  const CopiedBytes copied = copyBytes(*input, joined.descriptor());
  // A part that could not be read whole is taken out again, so that the joined file ends with a whole part.
  if (!copied.sourceRead && copied.bytes > 0 && startBytes >= 0) {
    host_files::truncateTo(joined.descriptor(), std::uint64_t(startBytes));
    ::lseek(joined.descriptor().number(), startBytes, SEEK_SET);
  }
  return Addition{copied.sourceRead ? std::optional(copied.bytes) : std::nullopt,
                  copied.writeError == 0 ? FileOutcome::success() : FileOutcome::failure(copied.writeError)};
}

bool Drives::removeFile(const std::filesystem::path& hostFile) const {
  if (host_files::isReadOnly(hostFile)) return false;
  std::error_code error;
  return fs::remove(hostFile, error);
}

bool Drives::rename(const std::filesystem::path& from, const std::filesystem::path& to) const {
  if (host_files::isReadOnly(from)) return false;
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}

bool Drives::makeDirectory(const std::filesystem::path& hostPath) const {
  std::error_code error;
  return fs::create_directory(hostPath, error);
}

bool Drives::removeEmptyDirectory(const std::filesystem::path& hostFolder) const {
  std::error_code error;
  const bool empty = fs::is_empty(hostFolder, error);
  if (error || !empty) return false;
  return fs::remove(hostFolder, error);
}

}  // namespace kemt
