// AVIPLAY: starts a clip in the executing program's window. The clip file
// stays open as file 27 after its header, and the painter of sound/clip
// shows its frames from the window manager step on.
#include <array>
#include <cstdint>
#include <string>

#include "kernel/base/error_context.h"
#include "kernel/base/file_failures.h"
#include "kernel/base/file_numbers.h"
#include "lang/operands.h"
#include "lang/syntax/visible_text.h"
#include "sound/clip.h"
#include "sound/commands.h"

namespace kemt {
namespace {

constexpr std::size_t CLIP_HEADER_BYTES = 4104;

// Operands: width, height, offset x, offset y, the file name line as
// written, frames skipped and steps per frame. A missing or short file, or
// a clip still open, is a run-time error under the text the step set.
void commandAviPlay(Machine& machine, Step&) {
  ClipState& clip = machine.sound.clip;
  const std::int16_t width1 = roundOrRaise(readOperand(machine) - 1.0f);
  const std::int16_t height1 = roundOrRaise(readOperand(machine) - 1.0f);
  const std::int16_t offsetX = readIntegerOperand(machine);
  const std::int16_t offsetY = readIntegerOperand(machine);
  const std::string name(readTextOperand(machine));
  const std::int16_t skip1 = roundOrRaise(readOperand(machine) - 1.0f);
  const std::int16_t stepsPerFrame = readIntegerOperand(machine);

  DosFiles& files = machine.pc.files;
  openOrRaise(machine.pc, file_number::CLIP, name, FileMode::Input);
  std::array<std::uint8_t, CLIP_HEADER_BYTES> header;
  if (files.readBytes(file_number::CLIP, header) < header.size()) {
    files.close(file_number::CLIP);
    raiseRuntimeError("the clip file " + visibleText(name) + " ends within its header of " + std::to_string(CLIP_HEADER_BYTES) +
                      " bytes");
  }
  clip = ClipState{};
  clip.slot = machine.curSlot;
  clip.width1 = width1;
  clip.height1 = height1;
  clip.offsetX = offsetX;
  clip.offsetY = offsetY;
  clip.skip1 = skip1;
  clip.stepsPerFrame = stepsPerFrame;
  followWindow(clip, machine.current());
  clip.active = true;
}

}  // namespace

constexpr CommandEntry CLIP_ENTRIES[] = {
    {CommandId::AviPlay, commandAviPlay},
};

constinit const CommandTable CLIP_COMMANDS{CLIP_ENTRIES};

}  // namespace kemt
