#pragma once
// Wave playback: a wave file streamed to the card one DMA block at a time.
// Nothing interrupts the system when a block ends, so `soundStep`, called
// before every command and in every round of the waits that let the wave go
// on, watches the clock and starts the next block shortly before the one
// sounding must have ended.
#include <cstdint>
#include <string>

#include "kernel/base/machine.h"
#include "lang/data_cells.h"

namespace kemt {

// Where the blocks are read to: conventional memory that the 8-bit DMA
// controller reaches, a whole block inside one 64 KB page.
constexpr std::uint32_t WAVE_BUFFER_ADDRESS = 0x20000;

// Starts a wave over (what "WAVEPLAY" does after reading the name): the card
// start of every wave, the file opened as file 22, the first block due at
// once at rates above 21000. With no card to use, nothing plays and file 22
// stays closed.
void startWave(Machine& machine, const std::string& fileName);
// Stops starting blocks and closes file 22; the block the card plays goes on to its end.
void stopWave(Machine& machine);

// The part of soundStep that runs while a wave plays: starts the next block
// when it is due.
void playDueBlock(Machine& machine);

// Starts the next wave block when one is due; costs one test while nothing
// plays, and a comparison of machine times while a block sounds.
inline void soundStep(Machine& machine) {
  const WavePlayer& wave = machine.sound.wave;
  if (!wave.playing) [[likely]] return;
  if (wave.dueKnown && machine.dataCells.ramCells[ram_cell::WAVE_RATE] == wave.dueRateCell &&
      machine.pc.clock.nowMicros() < wave.dueMicros) {
    return;
  }
  playDueBlock(machine);
}

// The machine time at which soundStep next has a block to start;
// Clock::NEVER while nothing plays or cell 14 holds no usable rate.
std::int64_t soundStepDueMicros(const Machine& machine);

// One round of a wait that keeps the wave going: soundStep, then the machine
// time at which the wait should run the next round.
inline std::int64_t soundStepPass(Machine& machine) {
  soundStep(machine);
  return machine.sound.wave.playing ? soundStepDueMicros(machine) : Clock::NEVER;
}

enum class BlockStart {
  Started,     // the controller and the card are programmed
  Refused,     // a small error said why not; controller or card left as they were
  CardSilent,  // the DSP stopped taking bytes (small error 00:06)
};

// Sends one single-cycle 8-bit block of `length` samples from a linear address
// to the card: the DMA channel for transfers, then the DSP at `rateHz`, in
// its high-speed mode from 23000 Hz on (which needs DSP 3.0 or later).
BlockStart startDmaBlock(Machine& machine, std::uint32_t address, int length, std::int32_t rateHz);

}  // namespace kemt
