#pragma once
// The sound subsystem's state, one for the whole system: the card settings
// read from BLASTER, the wave that streams to the card, and the clip that
// plays in a window.
#include <cstdint>

namespace kemt {

// The card settings, filled at start-up and again at every wave start.
struct SoundCardConfig {
  std::int16_t base = 0;         // I/O base port, 220h on the usual card
  std::int16_t irq = 0;          // read and shown, used for nothing else
  std::int16_t dmaShown = 0;     // the channel read at start-up, on the boot screen
  std::int16_t dmaTransfer = 0;  // the channel that wave blocks are sent on
  std::int16_t type = 0;         // the digit after T, read at start-up only
};

// The wave that streams to the card, one block of WAVE_CHUNK_BYTES at a time.
struct WavePlayer {
  static constexpr int WAVE_CHUNK_BYTES = 22050;
  static constexpr int WAVE_HEADER_BYTES = 44;

  bool playing = false;       // blocks remain to be started
  float blocks = 0;           // k: blocks read so far
  double lastStart = 0;       // the clock's steady seconds when the last block started
  bool atEnd = false;         // a read stopped short of a whole block
  bool fileOpen = false;      // the wave's file is open as file 22; the end of a run closes it unseen
  bool cardMaySound = false;  // a block was started since the card was last halted
  bool cutFirst = false;      // the wave's first block halts what still sounds before it starts
  // When the next block is due, in machine time, as worked out for the last
  // start and this value of cell 14; the check before every command then
  // costs one comparison.
  std::int64_t dueMicros = 0;
  float dueRateCell = 0;
  bool dueKnown = false;
};

// The clip that plays in a program's window. The clip file is file 27,
// positioned after its header while the clip is active.
struct ClipState {
  bool active = false;
  int slot = 0;                           // the program that started the clip
  std::int16_t width1 = 0, height1 = 0;   // width − 1 and height − 1, in pixels
  std::int16_t offsetX = 0, offsetY = 0;  // inside the window
  int originX = 0, originY = 0;           // on the screen: the window's edge plus the offsets
  std::int16_t skip1 = 0;                 // frames skipped after each painted frame, − 1
  std::int16_t stepsPerFrame = 0;         // painter calls per painted frame; 0 and below count as 1
  int callsSinceFrame = 0;                // painter calls since the last painted frame
  std::int64_t framesPainted = 0;
};

struct SoundState {
  SoundCardConfig config;
  // The DSP version as the card reported it to E1h, major × 100 + minor;
  // 0 until asked, which counts as below 3.0.
  int dspVersion = 0;
  WavePlayer wave;
  ClipState clip;
};

}  // namespace kemt
