#include "fuzz/fuzz_run.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
// number of turns. The lines meant for the user's terminal are dropped
// unless the runs are verbose.
class BoundedHost final : public HostLink {
 public:
  BoundedHost(EventScript events, RunBounds bounds)
      : inner_(std::move(events), std::int64_t(bounds.untilSeconds * 1e6)), maxTurns_(bounds.maxTurns) {}

  std::int64_t service(Pc& pc) override {
    endWhenOutOfTurns(pc);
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

 private:
  void endWhenOutOfTurns(const Pc& pc) const {
    if (pc.turns() >= maxTurns_) throw Halt{EndReason::Until};
  }

  HeadlessHost inner_;
  std::uint64_t maxTurns_;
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

void ScratchDrive::reset() const {
  std::error_code error;
  for (const fs::path& folder : {drive_, driveA_}) {
    for (const std::string& name : namesIn(folder)) fs::remove_all(folder / name, error);
    if (!namesIn(folder).empty()) reachedOutside("a drive folder cannot be emptied");
    // Links that lead out of the drive, which must count as missing.
    fs::create_directory_symlink("../outside", folder / "OUTDIR", error);
    fs::create_symlink("../sentinel.txt", folder / "OUTFILE.TXT", error);
  }
}

void ScratchDrive::write(const fs::path& name, std::string_view bytes) const {
  writeHostFile(drive_ / name, bytes);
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

EndReason runBounded(const ScratchDrive& drive, Run run) {
  EventScript events;
  events.events.push_back({0, ScriptedEvent::Kind::Key, *keyStrokeNamed("SPACE")});
  events.events.insert(events.events.end(), run.events.events.begin(), run.events.events.end());
  EndReason reason;
  {
    BoundedHost host(std::move(events), run.bounds);
    Pc pc(host, Clock(ClockMode::Virtual, START_SECOND_OF_DAY, CalendarDate{}), drive.drive(), run.hardware);
    pc.drives.mapDrive('A', drive.driveA());
    Machine machine(pc);
    reason = runMachine(machine, run.commandTail);
    if (verbose()) {
      std::fprintf(stderr, "fuzz: the run ended %s after %llu turns, %.3f s of machine time; error text: %s\n",
                   std::string(endReasonName(reason)).c_str(), static_cast<unsigned long long>(pc.turns()),
                   double(pc.clock.nowMicros()) / 1e6, machine.errorContext.text().c_str());
    }
  }
  drive.checkUntouched();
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
