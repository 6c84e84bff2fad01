#pragma once
// Where a program that runs on the text screen prints and takes its keys,
// such as the DOS command interpreter: the current screen and the keyboard
// of the machine that started it.
#include <string>
#include <string_view>

namespace kemt {

class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  virtual void newLine() = 0;
  virtual void clearScreen() = 0;
  // Takes back the character left of the cursor, for line editing.
  virtual void eraseBack() = 0;
  // Waits for a key: one character, or 0 and the scan code for an extended key.
  virtual std::string waitForKey() = 0;
  // A line for the host's log, not the screen: such as the host's reason
  // for a failure that the screen names in DOS's words only.
  virtual void report(std::string_view line) = 0;
};

}  // namespace kemt
