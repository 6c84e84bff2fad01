#include "platform/input/keyboard.h"

namespace kemt {

void Keyboard::press(KeyStroke key) {
  if (buffer_.size() < CAPACITY) buffer_.push_back(key);
}

std::string Keyboard::takeKey() {
  if (buffer_.empty()) return {};
  const KeyStroke key = buffer_.front();
  buffer_.pop_front();
  if (key.ascii == 0) return std::string{char(0), char(key.scan)};
  return std::string(1, char(key.ascii));
}

}  // namespace kemt
