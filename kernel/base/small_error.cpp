/*
 * Writes over the top left of the screen and holds the caller until a key comes, which is then
 * discarded.
 */
#include "kernel/base/small_error.h"

#include "kernel/base/machine.h"
#include "kernel/base/waits.h"

namespace kemt {

void smallError(Machine& machine, std::string_view line, std::string_view secondLine) {
  VideoAdapter& display = machine.pc.video;
  display.locate(1, 1);
  display.write(line);
  display.newLine();
  // Skipped when empty, so no blank line is written.
  if (!secondLine.empty()) {
    display.write(secondLine);
    display.newLine();
  }
  machine.pc.speaker.beep();
  waitForKey(machine);
}

}  // namespace kemt
