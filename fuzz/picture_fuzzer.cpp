// Picture files through BITMAP, BITMAPTR and their 'FAST variants. The
// input's first PARAMETER_BYTES bytes choose the command, the screen mode,
// the header length, the place and size and the transparent colour; the
// rest is the file. With the save bit, the program then saves what it drew
// behind the file's header with SAVEBITMAP and draws the saved file again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_run.h"

namespace {

using namespace kemt;

constexpr std::size_t PARAMETER_BYTES = 12;
constexpr std::array<std::string_view, 4> COMMANDS = {"BITMAP", "BITMAP'FAST", "BITMAPTR", "BITMAPTR'FAST"};
// Modes of every kind of drawing: 16 colours, 256 colours, 2 colours, the
// direct path, its largest screen, and the direct path unseen behind mode 12.
constexpr std::array<std::string_view, 8> MODES = {"12", "13", "4", "15", "18", "9", "1", "19"};
constexpr std::uint8_t SAVE_BIT = 0x80;

std::int16_t int16At(const std::uint8_t* bytes) { return std::int16_t(bytes[0] | (bytes[1] << 8)); }

// A coordinate in quarters, so that halves and rounding come up.
std::string quarters(std::int16_t value) { return std::to_string(value / 4.0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDrive drive;
  if (size < PARAMETER_BYTES) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view command = COMMANDS[choice & 3];
  const std::string_view mode = MODES[(choice >> 2) & 7];
  const std::string header = std::to_string(int16At(data + 1));
  const std::string left = quarters(int16At(data + 3)), top = quarters(int16At(data + 5));
  const std::string width = std::to_string(int16At(data + 7)), height = std::to_string(int16At(data + 9));
  const std::string transparent = std::to_string(data[11]);
  const bool transparency = (choice & 2) != 0;

  std::string program = fuzzing::programOf({"INITSCREEN", mode, "WIN", "20", "30", "619", "459", "REPAIR", command,
                                            header, left, top, width, height, "USER.BMP"});
  if (transparency) program += fuzzing::programOf({transparent});
  if (choice & SAVE_BIT) {
    program += fuzzing::programOf({"SAVEBITMAP", "USER.BMP", header, "0", "0", width, height, "SAVED.BMP", "BITMAP",
                                   header, "1", "1", width, height, "SAVED.BMP"});
  }
  program += fuzzing::programOf({"CLOSE"});

  const std::string_view picture = fuzzing::textOf(data + PARAMETER_BYTES, size - PARAMETER_BYTES);
  fuzzing::runBounded(drive, {.files = {fuzzing::fileOnC("fontstd.fnt", fuzzing::TINY_FONT),
                                        fuzzing::fileOnC("OS.OS", program), fuzzing::fileOnC("USER.BMP", picture)}});
  return 0;
}
