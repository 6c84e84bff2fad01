#pragma once
// The PC speaker as a service: a beep (the bell character to the console) and
// tones of a given frequency and length. The front end turns them into sound;
// the counts let tests and the headless mode see what was played.
#include <cstdint>

namespace kemt {

// A tone as the speaker was asked to play it; the length is in timer ticks
// (about 18.2 per second), as the BIOS counts time.
struct Tone {
  double frequencyHz = 0;
  double lengthTicks = 0;
};

class Speaker {
 public:
  void beep();
  std::uint64_t beeps() const { return beeps_; }

  // Records a tone; playing it is the front end's part.
  void tone(double frequencyHz, double lengthTicks);
  std::uint64_t tones() const { return tones_; }
  const Tone& lastTone() const { return lastTone_; }

 private:
  std::uint64_t beeps_ = 0;
  std::uint64_t tones_ = 0;
  Tone lastTone_;
};

}  // namespace kemt
