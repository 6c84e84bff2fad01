// The music commands: SOUND and PLAY over the PC speaker service.
#include <algorithm>
#include <cstdint>

#include "kernel/base/waits.h"
#include "lang/operands.h"
#include "sound/commands.h"

namespace kemt {
namespace {

// Returns when the speaker's notes allow: at `untilMicros` (a foreground
// note's end), and in any mode not before the background queue has room.
// The whole system waits meanwhile; the lambda runs whenever the wait resumes.
void waitForSpeaker(Machine& machine, std::int64_t untilMicros) {
  const std::int64_t room = machine.pc.speaker.queueFullUntilMicros();
  waitUntilMicros(machine, std::max(untilMicros, room), [] {});
}

void commandSound(Machine& machine, Step&) {
  const std::int16_t frequencyHz = readIntegerOperand(machine);
  const std::int16_t durationTicks = readIntegerOperand(machine);
  if (durationTicks < 0) raiseRuntimeError();
  Speaker& speaker = machine.pc.speaker;
  const std::int64_t end = speaker.tone(frequencyHz, std::max<std::int16_t>(durationTicks, 1));
  const bool foreground = speaker.settings().mode == MusicMode::Foreground;
  waitForSpeaker(machine, foreground ? end : 0);
}

void commandPlay(Machine& machine, Step&) {
  const std::string_view text = readTextOperand(machine);
  const PlayResult result = machine.pc.speaker.play(text);
  if (result.error != MusicStringError::None) raiseRuntimeError();
  waitForSpeaker(machine, result.foregroundEndMicros);
}

}  // namespace

constexpr CommandEntry MUSIC_ENTRIES[] = {
    {CommandId::Sound, commandSound},
    {CommandId::Play, commandPlay},
};

constinit const CommandTable MUSIC_COMMANDS{MUSIC_ENTRIES};

}  // namespace kemt
