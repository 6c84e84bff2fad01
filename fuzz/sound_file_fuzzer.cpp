// Wave files through WAVEPLAY and clip files through AVIPLAY. The input's
// first PARAMETER_BYTES bytes choose which, the sound card, the sample rate
// or the clip's size, place, frames skipped and steps per frame, and how
// long the program lets it play; the rest is the file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_run.h"

namespace {

using namespace kemt;

constexpr std::size_t PARAMETER_BYTES = 8;
constexpr std::array<SoundCardType, 4> CARDS = {SoundCardType::SoundBlasterPro, SoundCardType::SoundBlaster,
                                                SoundCardType::SoundBlaster16, SoundCardType::None};
constexpr std::array<std::string_view, 4> MODES = {"15", "12", "13", "18"};
constexpr std::uint8_t CLIP_BIT = 0x01;
constexpr std::uint8_t STOP_BIT = 0x40;   // the wave is stopped half-way
constexpr std::uint8_t AGAIN_BIT = 0x80;  // the file is started a second time, cutting the first

std::string number(int value) { return std::to_string(value); }

// Plays the wave at a rate from the parameters and waits, in steps, while it streams.
std::string waveProgram(const std::uint8_t* parameters) {
  const int rateHz = parameters[1] | (parameters[2] << 8) | ((parameters[3] & 0x7F) << 16);
  const std::string wait = number(parameters[4] % 40) + "." + number(parameters[5] % 10);
  std::string program = fuzzing::programOf({"TORAM", "14", number(rateHz), "WAVEPLAY", "USER.WAV", "DELAY", wait});
  if (parameters[0] & STOP_BIT) program += fuzzing::programOf({"STOPWAVE"});
  if (parameters[0] & AGAIN_BIT) program += fuzzing::programOf({"VARIS", "VAR5", "USER.WAV", "WAVEPLAY", "VAR5"});
  return program + fuzzing::programOf({"DELAY", wait, "CLOSE"});
}

// Plays the clip in a window and loops while its frames are painted.
std::string clipProgram(const std::uint8_t* parameters) {
  const auto signedAt = [&](int index) { return int(std::int8_t(parameters[index])); };
  const std::string play = fuzzing::programOf({"AVIPLAY", number(signedAt(1)), number(signedAt(2)),
                                               number(signedAt(3) * 4), number(signedAt(4) * 4), "USER.CLP",
                                               number(signedAt(5) % 4), number(parameters[6] % 8)});
  std::string program = fuzzing::programOf({"INITSCREEN", std::string(MODES[parameters[7] & 3]), "WIN", "100",
                                            "80", "400", "300"}) + play;
  if (parameters[0] & AGAIN_BIT) program += play;
  program += fuzzing::programOf({"VARIS", "VAR1", "0", "LOOP", "CALC", "VAR1", "+", "1", "IF>THEN", "VAR1",
                                 number(parameters[7] * 8), "GOTO", "done", "ENDIF", "GOTO", "LOOP", "DONE", "CLOSE"});
  return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchDrive drive;
  if (size < PARAMETER_BYTES) return 0;
  const bool clip = (data[0] & CLIP_BIT) != 0;
  fuzzing::Run run;
  run.files = {fuzzing::fileOnC("fontstd.fnt", fuzzing::TINY_FONT),
               fuzzing::fileOnC("OS.OS", clip ? clipProgram(data) : waveProgram(data)),
               fuzzing::fileOnC(clip ? "USER.CLP" : "USER.WAV",
                                fuzzing::textOf(data + PARAMETER_BYTES, size - PARAMETER_BYTES))};
  run.hardware.soundCard = CARDS[(data[0] >> 1) & 3];
  fuzzing::runBounded(drive, run);
  return 0;
}
