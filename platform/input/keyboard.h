#pragma once
// The BIOS keyboard buffer. Each keystroke is an ASCII code and a scan code;
// extended keys (cursor, function and editing keys) have ASCII code 0, and DOS
// hands them to programs as two characters: 0 and the scan code.
#include <cstdint>
#include <deque>
#include <string>

namespace kemt {

// The characters that the keys for ending, editing and dropping a line deliver.
namespace key_code {
constexpr char ENTER = 13;
constexpr char BACKSPACE = 8;
constexpr char ESCAPE = 27;
}  // namespace key_code

struct KeyStroke {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
};

class Keyboard {
 public:
  // The buffer is far larger than the PC's 15 keys so that scripted or
  // pasted text is never lost while a program is busy.
  static constexpr std::size_t CAPACITY = 4096;

  void press(KeyStroke key);
  bool hasKey() const { return !buffer_.empty(); }
  // Takes one key without waiting: empty when none, one character for an
  // ordinary key, the two characters 0 and scan code for an extended key.
  std::string takeKey();

 private:
  std::deque<KeyStroke> buffer_;
};

}  // namespace kemt
