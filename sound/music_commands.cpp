// The music commands: SOUND and PLAY over the PC speaker service.
#include <algorithm>
#include <cstdint>
#include <string>

#include "kernel/base/waits.h"
#include "lang/operands.h"
#include "sound/commands.h"
#include "sound/wave_player.h"

namespace kemt {
namespace {

// Returns when the speaker's notes allow: at `untilMicros` (a foreground
// note's end), and in any mode not before the background queue has room.
// The whole system waits meanwhile; a wave that plays goes on streaming.
void waitForSpeaker(Machine& machine, std::int64_t untilMicros) {
  const std::int64_t room = machine.pc.speaker.queueFullUntilMicros();
  waitUntilMicros(machine, std::max(untilMicros, room), [&machine] { return soundStepPass(machine); });
}

void commandSound(Machine& machine, Step&) {
  const std::int16_t frequencyHz = readIntegerOperand(machine);
  const std::int16_t durationTicks = readIntegerOperand(machine);
  if (durationTicks < 0) {
    raiseRuntimeError("SOUND: the duration " + std::to_string(durationTicks) + " is below 0");
  }
  Speaker& speaker = machine.pc.speaker;
  const std::int64_t end = speaker.tone(frequencyHz, std::max<std::int16_t>(durationTicks, 1));
  const bool foreground = speaker.settings().mode == MusicMode::Foreground;
  waitForSpeaker(machine, foreground ? end : 0);
}

void commandPlay(Machine& machine, Step&) {
  const std::string_view text = readTextOperand(machine);
  const PlayResult result = machine.pc.speaker.play(text);
  if (result.error != MusicStringError::None) {
    raiseRuntimeError("PLAY: " + musicStringFault(text, result.error, result.errorOffset));
  }
  waitForSpeaker(machine, result.foregroundEndMicros);
}

}  // namespace

constexpr CommandEntry MUSIC_ENTRIES[] = {
    {CommandId::Sound, commandSound},
    {CommandId::Play, commandPlay},
};

constinit const CommandTable MUSIC_COMMANDS{MUSIC_ENTRIES};

}  // namespace kemt
