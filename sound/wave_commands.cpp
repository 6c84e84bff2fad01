// The wave commands: "WAVEPLAY" and "STOPWAVE".
#include "sound/commands.h"

#include <string>

#include "lang/operands.h"
#include "sound/wave_player.h"

namespace kemt {
namespace {

// Plays the wave file the next line names: the text of VAR5 for that name,
// any other line as written.
void commandWavePlay(Machine& machine, Step&) {
  const std::size_t line = readLineIndex(machine);
  const Slot& slot = machine.current();
  const std::string fileName = slot.programText.facts(line).word == OperandWord::Var5
                                   ? slot.texts[0]
                                   : std::string(slot.programText.line(line));
  startWave(machine, fileName);
}

void commandStopWave(Machine& machine, Step&) { stopWave(machine); }

}  // namespace

constexpr CommandEntry WAVE_ENTRIES[] = {
    {CommandId::WavePlay, commandWavePlay},
    {CommandId::StopWave, commandStopWave},
};

constinit const CommandTable WAVE_COMMANDS{WAVE_ENTRIES};

}  // namespace kemt
