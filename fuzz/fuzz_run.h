#pragma once
// What the fuzz targets share: a scratch drive that every input starts from
// afresh, and a headless run of the machine over it that ends after a bound
// of machine time and of turns, so that every input finishes quickly and the
// same input always runs the same way.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/event_script.h"
#include "platform/halt.h"
#include "platform/hardware.h"

namespace kemt::fuzzing {

// The input as bytes of text, as files and program lines hold them.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file or folder that a run finds on a drive: its path under the drive's
// folder ('/' between folders), and for a file its bytes.
struct DriveEntry {
  enum class Kind { File, Folder };
  char drive = 'C';  // C or A
  std::string path;
  Kind kind = Kind::File;
  std::string bytes;
};
DriveEntry fileOnC(std::string path, std::string_view bytes);
DriveEntry folderOn(char drive, std::string path);

// What the drives may hold before an input is stopped. Joining a folder's
// files into a new one doubles what it holds, so a few dozen COPY lines
// would otherwise fill the host's temporary folder, which is memory under
// /dev/shm, and take many seconds doing it.
inline constexpr std::uintmax_t MOST_BYTES_ON_DRIVES = std::uintmax_t{4} << 20;
// The entries they may hold: a copy into a folder looks up each target in
// it, so a folder copied into itself again and again costs the square of
// its size, and the fuzzer grew folders of a thousand files that took a
// second and more per input. This many still take alias tails of three digits.
inline constexpr std::size_t MOST_ENTRIES_ON_DRIVES = 256;

// A folder of the process's own under the temporary folder: `drive/` and
// `drive-a/`, which the runs map as drives C: and A:, and a sentinel file
// and folder beside them that no run may reach. A fuzz target keeps one for
// its whole life and resets it before each input. Making one removes the
// folders that fuzzers which crashed left behind.
class ScratchDrive {
 public:
  ScratchDrive();
  ~ScratchDrive();
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // Makes the drive folders hold the entries (folders above a file are
  // made too; of two entries with one path the first counts) and in each
  // two links that lead out of it, which every lookup must take for
  // missing names, and nothing else. What a run left as it was found is
  // kept rather than written again: every file is written with the same
  // permissions and time, and one is kept only when it still has them and
  // its bytes. Aborts when a folder cannot be cleared.
  void reset(const std::vector<DriveEntry>& entries) const;
  // Aborts, so that the fuzzer reports the input that did it, when anything
  // beside the drive folders was changed, added or removed.
  void checkUntouched() const;
  // Whether the drive folders (links not followed) hold more than
  // MOST_BYTES_ON_DRIVES or MOST_ENTRIES_ON_DRIVES: then the input is to stop.
  bool holdsTooMuch() const;
  // The folders that stand for drives C: and A:.
  const std::filesystem::path& drive() const { return drive_; }
  const std::filesystem::path& driveA() const { return driveA_; }
  // The folder beside the drive that must stay out of reach.
  const std::filesystem::path& outside() const { return outside_; }
  // The base folder that holds both.
  const std::filesystem::path& base() const { return base_; }

 private:
  std::filesystem::path base_, drive_, driveA_, outside_;
};

// A standard font with a few cells of every glyph inked, so that text
// draws something.
const std::string& standardFont();
// A standard font whose glyph table is one cell, which start-up takes but
// text cannot be drawn with: for the runs that draw no text, quicker to read.
inline constexpr std::string_view TINY_FONT = "tiny\r\nfont\r\nA\r\n";

struct RunBounds {
  double untilSeconds = 30;       // machine time; waits jump over it fast
  std::uint64_t maxTurns = 4000;  // commands and waits taken together; see docs/FUZZING.md
};

struct Run {
  std::vector<DriveEntry> files;  // what the drives hold when the run starts
  std::string commandTail = "OS.OS";
  EventScript events;  // a key at 0 s skips the start delay before these
  PcHardware hardware;
  RunBounds bounds;
};

// Resets the drives to the run's files, runs the machine over them until it
// ends or a bound is reached, and says how it ended (Until for a bound).
// Checks afterwards that the run left everything beside the drive
// untouched. When the runs are verbose, it tells how the run ended and runs
// it a second time, aborting unless it ends the same way.
EndReason runBounded(const ScratchDrive& drive, const Run& run);

// Program lines joined with CR LF, as a DOS editor writes them.
std::string programOf(std::initializer_list<std::string_view> lines);

}  // namespace kemt::fuzzing
