// Programs with their files and scripted input. The input is the text of
// OS.OS, which runs in slot 1, then optional sections, each begun by a line:
//   @FILE NAME    the lines up to the next section are the file NAME (a
//                 program to start, a text to read), as written
//   @EVENTS       lines of an events file (TIME key KEY, TIME text TEXT,
//                 TIME mouse X Y [BUTTONS]) and of the PC's hardware
//                 ("video ega", "card sb16"); other lines are left out
// The drive also holds a few small files for programs to read, draw, play
// and start.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_run.h"

namespace {

using namespace kemt;

constexpr std::string_view FILE_MARKER = "@FILE ";
constexpr std::string_view EVENTS_MARKER = "@EVENTS";
constexpr std::size_t MAX_FILES = 24;
constexpr std::size_t MAX_FILE_NAME_BYTES = 12;
constexpr std::size_t PICTURE_HEADER_BYTES = 1078;
constexpr std::size_t WAVE_HEADER_BYTES = 44;
constexpr std::size_t CLIP_HEADER_BYTES = 4104;

// Bytes in steps of 7, wrapping at 256: the pixels and samples of the fixtures.
std::string rampOf(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t index = 0; index < count; ++index) bytes[index] = char(index * 7);
  return bytes;
}

// The files every run finds on its drive, the font among them.
const std::vector<fuzzing::DriveEntry>& fixtures() {
  static const std::vector<fuzzing::DriveEntry> files = {
      fuzzing::fileOnC("fontstd.fnt", fuzzing::standardFont()),
      fuzzing::fileOnC("PIC.BMP", std::string(PICTURE_HEADER_BYTES, 'B') + rampOf(32 * 32)),
      fuzzing::fileOnC("SOUND.WAV", std::string(WAVE_HEADER_BYTES, 'W') + rampOf(2000)),
      fuzzing::fileOnC("CLIP.CLP", std::string(CLIP_HEADER_BYTES, 'C') + rampOf(3 * (16 * 16 + 8))),
      fuzzing::fileOnC("NOTES.TXT", "first line\r\n2, 3.5, text\r\n\x1a after the end\r\n"),
      fuzzing::fileOnC("SECOND.OS", fuzzing::programOf({"WIN", "20", "20", "200", "120", "REPAIR", "FONT", "second",
                                                        "5", "20", "GOTO", "REPAIR"})),
      fuzzing::fileOnC("SUB/INNER.OS", fuzzing::programOf({"CLOSE"})),
  };
  return files;
}

constexpr std::pair<std::string_view, VideoAdapterType> VIDEO_LINES[] = {
    {"video vga", VideoAdapterType::Vga},
    {"video ega", VideoAdapterType::Ega},
    {"video cga", VideoAdapterType::Cga},
    {"video hercules", VideoAdapterType::Hercules},
};
constexpr std::pair<std::string_view, SoundCardType> CARD_LINES[] = {
    {"card none", SoundCardType::None},
    {"card sb", SoundCardType::SoundBlaster},
    {"card sbpro", SoundCardType::SoundBlasterPro},
    {"card sb16", SoundCardType::SoundBlaster16},
};

// Takes the hardware and the events in time order from the lines of the events section.
void readEventSection(std::string_view text, fuzzing::Run& run) {
  std::string valid;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (const auto& [name, video] : VIDEO_LINES) {
      if (line == name) run.hardware.video = video;
    }
    for (const auto& [name, card] : CARD_LINES) {
      if (line == name) run.hardware.soundCard = card;
    }
    std::optional<EventScriptError> error;
    parseEventScript(line, error);
    if (!error) {
      valid += line;
      valid += '\n';
    }
  }
  std::optional<EventScriptError> error;
  run.events = parseEventScript(valid, error);
}

struct Input {
  std::string program;
  std::vector<std::pair<std::string, std::string>> files;
  std::string eventSection;
};

// A name the drive folder can take as it stands: letters, digits and
// ._-~$, and no more than a DOS name holds.
bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > MAX_FILE_NAME_BYTES || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("._-~$").find(c) != std::string_view::npos;
  });
}

// The input taken apart into its sections, line by line; a section line
// with a name that is no plain file name, or beyond MAX_FILES, begins a
// section that is dropped.
Input sectionsOf(std::string_view input) {
  Input result;
  result.files.reserve(MAX_FILES);  // a section's text stays where it is while more are added
  std::string dropped;
  std::string* section = &result.program;
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size() - 1) + 1;
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end);
    if (line.starts_with(FILE_MARKER)) {
      std::string_view name = line.substr(FILE_MARKER.size());
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
      section = &dropped;
      if (isPlainFileName(name) && result.files.size() < MAX_FILES) {
        result.files.emplace_back(std::string(name), std::string());
        section = &result.files.back().second;
      }
    } else if (line.starts_with(EVENTS_MARKER)) {
      section = &result.eventSection;
    } else {
      *section += line;
    }
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDrive drive;
  const Input input = sectionsOf(fuzzing::textOf(data, size));

  // Of the files of one name the last section's counts, then the program, then the fixture.
  fuzzing::Run run;
  for (auto file = input.files.rbegin(); file != input.files.rend(); ++file) {
    run.files.push_back(fuzzing::fileOnC(file->first, file->second));
  }
  run.files.push_back(fuzzing::fileOnC("OS.OS", input.program));
  run.files.insert(run.files.end(), fixtures().begin(), fixtures().end());
  readEventSection(input.eventSection, run);
  fuzzing::runBounded(drive, run);
  return 0;
}
