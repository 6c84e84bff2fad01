/*
 * Pulls sound out of the mixer up to a given machine time, one piece at a time, and passes each
 * piece to the file and then the listener. Nothing is taken until start has run, and takenMicros_
 * only moves forward.
 */
#include "host/audio_feed.h"

#include <algorithm>

#include "platform/pc.h"

namespace kemt {

AudioFeed::AudioFeed(std::unique_ptr<WaveFileWriter> file) : file_(std::move(file)) {}

void AudioFeed::start(Pc& pc) {
  pc.mixer.listen(0);
  started_ = true;
}

std::int64_t AudioFeed::nextPieceEndMicros() const {
  if (!started_) return Clock::NEVER;
  // Strictly after takenMicros_, so the loop in takeUntil always advances: 250000 gives 300000,
  // and 200000 also gives 300000.
  return (takenMicros_ / PIECE_MICROS + 1) * PIECE_MICROS;
}

void AudioFeed::takeWholePieces(Pc& pc, std::int64_t micros, const Listener& listener) {
  takeUntil(pc, micros / PIECE_MICROS * PIECE_MICROS, listener);
}

void AudioFeed::takeUntil(Pc& pc, std::int64_t micros, const Listener& listener) {
  if (!started_ || micros <= takenMicros_) return;
  // Queued notes change the speaker at their own times; those changes must reach the mixer first.
  pc.speaker.advance(micros);
  while (takenMicros_ < micros) {
    const std::int64_t end = std::min(nextPieceEndMicros(), micros);
    piece_.clear();
    pc.mixer.renderUntil(end, piece_);
    takenMicros_ = end;
    if (file_) file_->write(piece_);
    if (listener) listener(piece_);
  }
}

bool AudioFeed::finish(Pc& pc, std::int64_t endMicros) {
  // No listener is passed, so this last stretch reaches the file only.
  takeUntil(pc, endMicros);
  if (file_ && !file_->close()) {
    pc.report("kemt: the audio file " + file_->path().string() + " was not written whole: " + file_->error());
    return false;
  }
  return true;
}

}  // namespace kemt
