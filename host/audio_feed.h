#pragma once
// The machine's sound on its way out of the emulated PC: frames taken from
// the mixer as machine time passes, in pieces that end on fixed boundaries
// of machine time, written to the audio file (--audio-out) and handed to the
// front end's listeners (the host's sound device, a recording). Fixed
// boundaries make a headless run cut the same pieces every time, and only
// one piece is held in memory, however long the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "host/wave_file_writer.h"

namespace kemt {

class Pc;

class AudioFeed {
 public:
  static constexpr std::int64_t PIECE_MICROS = 100'000;
  using Listener = std::function<void(std::span<const std::int16_t> frames)>;

  // A feed that writes its frames to the file, if one is given.
  explicit AudioFeed(std::unique_ptr<WaveFileWriter> file = nullptr);

  // Lets the mixer keep what the devices sound from machine time 0 on; a
  // feed that was not started takes nothing and costs nothing.
  void start(Pc& pc);
  bool started() const { return started_; }
  bool writesFile() const { return file_ != nullptr; }

  // The machine time at which the next whole piece ends; Clock::NEVER when
  // the feed was not started.
  std::int64_t nextPieceEndMicros() const;

  // Takes the whole pieces that end by machine time `micros`.
  void takeWholePieces(Pc& pc, std::int64_t micros, const Listener& listener = {});
  // Takes everything up to machine time `micros`; the last piece may be short.
  void takeUntil(Pc& pc, std::int64_t micros, const Listener& listener = {});
  // Takes everything up to machine time `endMicros`, the end of the run
  // whatever ended it, and completes the file; false, after saying so on the
  // terminal, when the file could not be written whole.
  bool finish(Pc& pc, std::int64_t endMicros);

 private:
  std::unique_ptr<WaveFileWriter> file_;
  bool started_ = false;
  std::int64_t takenMicros_ = 0;  // machine time up to which frames were taken
  std::vector<std::int16_t> piece_;
};

}  // namespace kemt
