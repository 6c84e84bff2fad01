#pragma once
// The PC speaker as a service: a beep (the bell character to the console) and
// tones of a given frequency and length. The front end turns them into sound;
// the counts let tests and the headless mode see what was played.
#include <cstdint>

namespace kemt {

class Speaker {
 public:
  void beep();
  std::uint64_t beeps() const { return beeps_; }

 private:
  std::uint64_t beeps_ = 0;
};

}  // namespace kemt
