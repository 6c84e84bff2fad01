// Font files: the input is read as the standard font at start-up, and in a
// second run as the font a program loads with LOADFONT over the standard
// one. Each time the program then writes every character code in both
// text styles, in a mode through the graphics library and in a mode that
// writes video memory directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_run.h"

namespace {

using namespace kemt;

// Every byte a program line can hold but the line ends and the end of
// text: the codes of the font's glyphs (32 to 128) and those beyond them.
std::string everyCharacter() {
  std::string text;
  for (int code = 1; code <= 254; ++code) {
    if (code != '\r' && code != '\n' && code != 26) text += char(code);
  }
  return text;
}

enum class Loading { AtStartOnly, AlsoByProgram };

std::string programDrawingText(std::string_view mode, Loading loading) {
  const std::string characters = everyCharacter();
  const std::string loadFont = loading == Loading::AlsoByProgram ? fuzzing::programOf({"LOADFONT", "USER.FNT"}) : "";
  return fuzzing::programOf({"INITSCREEN", mode}) + loadFont +
         fuzzing::programOf({"REPAIR", "FONT", characters, "0", "20", "WINSTYLE", "1", "FONT", characters, "-4", "40",
                             "FONT", "VAR1", "600", "460", "FONTVARLOC", "shown at a variable", "VAR2", "VAR3",
                             "FONTVARLOC", "VAR1", "VAR2", "VAR3", "CLOSE"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDrive drive;
  const std::string_view font = fuzzing::textOf(data, size);

  static const std::string atStartProgram = programDrawingText("12", Loading::AtStartOnly);
  static const std::string loadingProgram = programDrawingText("15", Loading::AlsoByProgram);
  fuzzing::runBounded(drive,
                      {.files = {fuzzing::fileOnC("fontstd.fnt", font), fuzzing::fileOnC("OS.OS", atStartProgram)}});
  fuzzing::runBounded(drive, {.files = {fuzzing::fileOnC("fontstd.fnt", fuzzing::standardFont()),
                                        fuzzing::fileOnC("USER.FNT", font),
                                        fuzzing::fileOnC("OS.OS", loadingProgram)}});
  return 0;
}
