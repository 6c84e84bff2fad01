#pragma once
// The BIOS keyboard buffer. Each keystroke is an ASCII code and a scan code;
// extended keys (cursor, function and editing keys) have ASCII code 0, and DOS
// hands them to programs as two characters: 0 and the scan code.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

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

// A key as programs receive it: nothing, one character, or 0 and a scan
// code. A value of its own, so that taking a key builds no string.
class KeyText {
 public:
  KeyText() = default;
  explicit KeyText(KeyStroke key) {
    if (key.ascii == 0) {
      bytes_[0] = char(0);
      bytes_[1] = char(key.scan);
      length_ = 2;
    } else {
      bytes_[0] = char(key.ascii);
      length_ = 1;
    }
  }
  bool empty() const { return length_ == 0; }
  void clear() { length_ = 0; }
  std::string_view view() const { return {bytes_, length_}; }
  operator std::string_view() const { return view(); }
  friend bool operator==(const KeyText& key, std::string_view text) { return key.view() == text; }

 private:
  char bytes_[2] = {};
  std::uint8_t length_ = 0;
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
  KeyText takeKey() {
    if (buffer_.empty()) return {};
    const KeyStroke key = buffer_.front();
    buffer_.pop_front();
    return KeyText(key);
  }

 private:
  std::deque<KeyStroke> buffer_;
};

}  // namespace kemt
