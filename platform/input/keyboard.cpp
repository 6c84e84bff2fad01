/*
 * Queues keystrokes in arrival order; one that finds 4096 waiting is dropped.
 */
#include "platform/input/keyboard.h"

namespace kemt {

void Keyboard::press(KeyStroke key) {
  if (buffer_.size() < CAPACITY) buffer_.push_back(key);
}

}  // namespace kemt
