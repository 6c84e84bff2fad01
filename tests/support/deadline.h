#pragma once
// Ends the test process when a test outlives its deadline, so that a file
// that blocks (a pipe, a device) fails the test instead of hanging it.
#include <unistd.h>

namespace kemt::support {

class Deadline {
 public:
  explicit Deadline(unsigned seconds) { ::alarm(seconds); }
  ~Deadline() { ::alarm(0); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

}  // namespace kemt::support
