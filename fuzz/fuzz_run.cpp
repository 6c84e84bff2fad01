#include "fuzz/fuzz_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "gfx/font.h"
#include "host/headless_host.h"
#include "kernel/base/machine.h"
#include "kernel/startup.h"
#include "platform/pc.h"

namespace kemt::fuzzing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view SENTINEL_BYTES = "out of reach";
constexpr std::string_view FOLDER_PREFIX = "kemt-fuzz-";  // then the process id
constexpr int START_SECOND_OF_DAY = 12 * 3600;
// How often, in turns, the bounded front end looks at the count of turns.
constexpr std::uint64_t TURN_CHECK_INTERVAL = 256;

// What every file the drives are given has, so that one a run did not
// change can be told from one it did.
constexpr fs::perms FILE_PERMISSIONS = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read;
const fs::file_time_type FILE_TIME = std::chrono::file_clock::from_sys(
    std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2020} / 1 / 1}});

// The links that lead out of each drive folder, and where to.
constexpr std::pair<std::string_view, std::string_view> OUT_LINKS[] = {{"OUTDIR", "../outside"},
                                                                       {"OUTFILE.TXT", "../sentinel.txt"}};

void writeHostFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in a folder, without following links.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    names.insert(entry->path().filename().string());
  }
  return names;
}

[[noreturn]] void reachedOutside(const std::string& what) {
  std::fprintf(stderr, "fuzz: a run reached outside its drive: %s\n", what.c_str());
  std::abort();
}

// Whether the runs tell on standard error how they end, for a look at one
// input: KEMT_FUZZ_VERBOSE set to anything.
bool verbose() {
  static const bool wanted = std::getenv("KEMT_FUZZ_VERBOSE") != nullptr;
  return wanted;
}

// The headless front end, ending the run once it has given the machine a
// number of turns or the drives hold too much. The lines meant for the
// user's terminal are dropped unless the runs are verbose.
class BoundedHost final : public HostLink {
 public:
  BoundedHost(EventScript events, RunBounds bounds, const ScratchDrive& drive)
      : inner_(std::move(events), std::int64_t(bounds.untilSeconds * 1e6)), maxTurns_(bounds.maxTurns),
        drive_(drive) {}

  std::int64_t service(Pc& pc) override {
    endWhenOutOfTurns(pc);
    if (drive_.holdsTooMuch()) throw Halt{EndReason::Until};
    const std::int64_t due = inner_.service(pc);
    pc.serviceAtTurn(pc.turns() + TURN_CHECK_INTERVAL);
    return due;
  }
  std::int64_t idle(Pc& pc, std::int64_t deadlineMicros, WakeOn wake) override {
    endWhenOutOfTurns(pc);
    return inner_.idle(pc, deadlineMicros, wake);
  }
  void report(std::string_view line) override {
    if (verbose()) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
  }
  bool canWaitForUser() const override { return false; }
  bool endsRunWithoutInput(const Pc&) const override { return false; }

 private:
  void endWhenOutOfTurns(const Pc& pc) const {
    if (pc.turns() >= maxTurns_) throw Halt{EndReason::Until};
  }

  HeadlessHost inner_;
  std::uint64_t maxTurns_;
  const ScratchDrive& drive_;
};

// Removes the folders of fuzzers that ended without removing their own, as
// a crash ends them: those whose process is gone.
void removeFoldersOfEndedFuzzers(const fs::path& temporary) {
  std::error_code error;
  for (fs::directory_iterator entry(temporary, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.starts_with(FOLDER_PREFIX)) continue;
    const std::string digits = name.substr(FOLDER_PREFIX.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove_all(entry->path(), ignored);
    }
  }
}

}  // namespace

ScratchDrive::ScratchDrive() {
  removeFoldersOfEndedFuzzers(fs::temp_directory_path());
  base_ = fs::temp_directory_path() / (std::string(FOLDER_PREFIX) + std::to_string(::getpid()));
  drive_ = base_ / "drive";
  driveA_ = base_ / "drive-a";
  outside_ = base_ / "outside";
  fs::remove_all(base_);
  fs::create_directories(drive_);
  fs::create_directories(driveA_);
  fs::create_directories(outside_);
  writeHostFile(outside_ / "secret.txt", SENTINEL_BYTES);
  writeHostFile(base_ / "sentinel.txt", SENTINEL_BYTES);
}

ScratchDrive::~ScratchDrive() {
  std::error_code ignored;
  fs::remove_all(base_, ignored);
}

DriveEntry fileOnC(std::string path, std::string_view bytes) {
  return {'C', std::move(path), DriveEntry::Kind::File, std::string(bytes)};
}

DriveEntry folderOn(char drive, std::string path) { return {drive, std::move(path), DriveEntry::Kind::Folder, {}}; }

namespace {

using WantedEntries = std::map<fs::path, const DriveEntry*>;

bool isOutLink(const fs::path& path) {
  for (const auto& [name, target] : OUT_LINKS) {
    if (path == name) return true;
  }
  return false;
}

// The entries meant for one drive by path, with the folders above each
// file, leaving out those that clash with an entry before them or a link.
WantedEntries wantedOn(char drive, const std::vector<DriveEntry>& entries, std::deque<DriveEntry>& impliedFolders) {
  WantedEntries wanted;
  for (const DriveEntry& entry : entries) {
    if (entry.drive != drive) continue;
    const fs::path path = fs::path(entry.path).lexically_normal();
    if (path.empty() || path.is_absolute() || *path.begin() == ".." || isOutLink(*path.begin())) continue;
    bool clashes = wanted.contains(path);
    for (fs::path above = path.parent_path(); !clashes && !above.empty(); above = above.parent_path()) {
      const auto found = wanted.find(above);
      clashes = found != wanted.end() && found->second->kind == DriveEntry::Kind::File;
    }
    if (clashes) continue;
    for (fs::path above = path.parent_path(); !above.empty(); above = above.parent_path()) {
      if (!wanted.contains(above)) {
        impliedFolders.push_back(folderOn(drive, above.string()));
        wanted.emplace(above, &impliedFolders.back());
      }
    }
    wanted.emplace(path, &entry);
  }
  return wanted;
}

// Whether the file is as the entry would write it.
bool fileAsWritten(const fs::path& path, const fs::file_status& status, const DriveEntry& entry) {
  std::error_code error;
  if (status.type() != fs::file_type::regular || status.permissions() != FILE_PERMISSIONS) return false;
  if (fs::last_write_time(path, error) != FILE_TIME || error) return false;
  return readHostFile(path) == entry.bytes;
}

// Removes from the folder what the wanted entries do not hold as it is,
// keeping the links out of it that are intact, and gathers what it kept.
void removeUnwanted(const fs::path& folder, const fs::path& relative, const WantedEntries& wanted,
                    std::set<fs::path>& kept) {
  for (const std::string& name : namesIn(folder / relative)) {
    const fs::path path = relative / name;
    const fs::path hostPath = folder / path;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(hostPath, error);
    if (relative.empty() && isOutLink(name)) {
      for (const auto& [linkName, target] : OUT_LINKS) {
        if (name == linkName && fs::is_symlink(status) && fs::read_symlink(hostPath, error) == target) {
          kept.insert(path);
        }
      }
    } else if (const auto found = wanted.find(path); found != wanted.end()) {
      if (found->second->kind == DriveEntry::Kind::Folder && fs::is_directory(status)) {
        kept.insert(path);
        removeUnwanted(folder, path, wanted, kept);
        continue;
      }
      if (found->second->kind == DriveEntry::Kind::File && fileAsWritten(hostPath, status, *found->second)) {
        kept.insert(path);
      }
    }
    if (!kept.contains(path)) {
      fs::remove_all(hostPath, error);
      if (fs::exists(fs::symlink_status(hostPath, error))) reachedOutside("a drive folder cannot be cleared");
    }
  }
}

// Writes into the folder the wanted entries and the links it does not hold yet.
void addMissing(const fs::path& folder, const WantedEntries& wanted, const std::set<fs::path>& kept) {
  std::error_code error;
  for (const auto& [path, entry] : wanted) {  // a folder comes before what it holds
    if (kept.contains(path)) continue;
    const fs::path hostPath = folder / path;
    if (entry->kind == DriveEntry::Kind::Folder) {
      fs::create_directory(hostPath, error);
      continue;
    }
    writeHostFile(hostPath, entry->bytes);
    fs::permissions(hostPath, FILE_PERMISSIONS, error);
    fs::last_write_time(hostPath, FILE_TIME, error);
  }
  for (const auto& [name, target] : OUT_LINKS) {
    if (kept.contains(name)) continue;
    if (name == "OUTDIR") {
      fs::create_directory_symlink(target, folder / name, error);
    } else {
      fs::create_symlink(target, folder / name, error);
    }
  }
}

}  // namespace

void ScratchDrive::reset(const std::vector<DriveEntry>& entries) const {
  for (const auto& [letter, folder] : {std::pair{'C', &drive_}, std::pair{'A', &driveA_}}) {
    std::deque<DriveEntry> impliedFolders;  // the entries stay where they are while more are added
    const WantedEntries wanted = wantedOn(letter, entries, impliedFolders);
    std::set<fs::path> kept;
    removeUnwanted(*folder, {}, wanted, kept);
    addMissing(*folder, wanted, kept);
  }
}

void ScratchDrive::checkUntouched() const {
  if (namesIn(base_) != std::set<std::string>{"drive", "drive-a", "outside", "sentinel.txt"}) {
    reachedOutside("the folder beside the drives changed");
  }
  if (namesIn(outside_) != std::set<std::string>{"secret.txt"}) reachedOutside("a folder outside changed");
  if (readHostFile(base_ / "sentinel.txt") != SENTINEL_BYTES ||
      readHostFile(outside_ / "secret.txt") != SENTINEL_BYTES) {
    reachedOutside("a file outside changed");
  }
}

namespace {

// What the drive folders hold: the bytes of their regular files and their entries.
struct Contents {
  std::uintmax_t bytes = 0;
  std::size_t entries = 0;
  bool tooMuch() const { return bytes > MOST_BYTES_ON_DRIVES || entries > MOST_ENTRIES_ON_DRIVES; }
};

// Adds what the open folder and the folders under it hold, without
// following links, and stops once that is too much. Reads the folders with
// readdir and fstatat, as this runs after every copy and a path per entry
// would cost more than the copy.
void addContentsOf(int folder, Contents& contents) {
  DIR* const listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  while (!contents.tooMuch()) {
    const dirent* const entry = ::readdir(listing);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    ++contents.entries;
    if (entry->d_type == DT_LNK) continue;
    struct stat status;
    if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(status.st_mode)) contents.bytes += std::uintmax_t(status.st_size);
    if (!S_ISDIR(status.st_mode)) continue;
    const int inner = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) addContentsOf(inner, contents);
  }
  ::closedir(listing);
}

void addContentsOf(const fs::path& folder, Contents& contents) {
  const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened >= 0) addContentsOf(opened, contents);
}

}  // namespace

bool ScratchDrive::holdsTooMuch() const {
  Contents contents;
  addContentsOf(drive_, contents);
  addContentsOf(driveA_, contents);
  return contents.tooMuch();
}

const std::string& standardFont() {
  static const std::string font = [] {
    std::string text = "fuzz\r\nfont\r\n";
    for (int code = FIRST_GLYPH; code <= LAST_GLYPH; ++code) {
      std::string glyph(GLYPH_CELLS, '.');
      for (int cell = code % 5; cell < GLYPH_CELLS; cell += 7) glyph[std::size_t(cell)] = 'A';
      text += glyph;
    }
    return text + "\r\n";
  }();
  return font;
}

namespace {

// How a run ended, in words: the end, the turns, the machine time and the error text.
std::string endOf(EndReason reason, const Pc& pc, const Machine& machine) {
  char line[160];
  std::snprintf(line, sizeof line, "%s after %llu turns, %.6f s of machine time",
                std::string(endReasonName(reason)).c_str(), static_cast<unsigned long long>(pc.turns()),
                double(pc.clock.nowMicros()) / 1e6);
  return std::string(line) + "; error text: " + machine.errorContext.text();
}

// Runs the machine once over the drive as the run's files make it, and says how it ended.
std::pair<EndReason, std::string> runOnce(const ScratchDrive& drive, const Run& run) {
  drive.reset(run.files);
  EventScript events;
  events.events.push_back({0, ScriptedEvent::Kind::Key, *keyStrokeNamed("SPACE")});
  events.events.insert(events.events.end(), run.events.events.begin(), run.events.events.end());
  std::pair<EndReason, std::string> end;
  {
    BoundedHost host(std::move(events), run.bounds, drive);
    Pc pc(host, Clock(ClockMode::Virtual, START_SECOND_OF_DAY, CalendarDate{}), drive.drive(), run.hardware);
    pc.drives.mapDrive('A', drive.driveA());
    Machine machine(pc);
    end.first = runMachine(machine, run.commandTail);
    end.second = endOf(end.first, pc, machine);
  }
  drive.checkUntouched();
  return end;
}

}  // namespace

EndReason runBounded(const ScratchDrive& drive, const Run& run) {
  const auto [reason, end] = runOnce(drive, run);
  if (verbose()) {
    std::fprintf(stderr, "fuzz: the run ended %s\n", end.c_str());
    // The same input must run the same way again, over the drive left by the first run.
    const std::string again = runOnce(drive, run).second;
    if (again != end) {
      std::fprintf(stderr, "fuzz: the same input ran another way the second time: %s\n", again.c_str());
      std::abort();
    }
  }
  return reason;
}

std::string programOf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace kemt::fuzzing

// The address sanitizer's defaults for every fuzzer, which ASAN_OPTIONS can
// override. Freed memory waits 64 MB in quarantine, not the usual 256 MB:
// each run frees the PC's megabyte and its screens, so the larger
// quarantine only holds a few hundred runs' worth of them in the process's
// memory and catches no more.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }
