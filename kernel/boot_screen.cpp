#include "kernel/boot_screen.h"

#include <string>

#include "lang/syntax/numbers.h"
#include "sound/sound_card.h"

namespace kemt {
namespace {

// The box's rows from the top, each drawn across the whole width in code
// page 437 line-drawing characters: its left end, its filling and its right end.
struct BoxRow {
  char left;
  char fill;
  char right;
};
constexpr BoxRow TOP{'\xDA', '\xC4', '\xBF'};
constexpr BoxRow SIDE{'\xB3', ' ', '\xB3'};
constexpr BoxRow SEPARATOR{'\xC3', '\xC4', '\xB4'};
constexpr BoxRow BOTTOM{'\xC0', '\xC4', '\xD9'};
constexpr BoxRow BOX_ROWS[] = {TOP,  SIDE,      SEPARATOR, SIDE, SIDE, SIDE,
                               SEPARATOR, SIDE, SEPARATOR, SIDE, SIDE, BOTTOM};
constexpr int BOX_WIDTH = 80;

constexpr int TITLE_COLOUR = 12;
constexpr int TEXT_COLOUR = 15;
constexpr int VIDEO_MEMORY_SHOWN_AS_MORE_KB = 256;

// A number as the screen prints it: sign position, digits, one blank.
std::string numberText(int value) { return formatInteger(value) + " "; }

void writeAt(VideoAdapter& display, int row, int column, std::string_view text) {
  display.locate(row, column);
  display.write(text);
}

void drawBox(VideoAdapter& display) {
  int row = 1;
  for (const BoxRow& kind : BOX_ROWS) {
    writeAt(display, row++, 1, kind.left + std::string(BOX_WIDTH - 2, kind.fill) + kind.right);
  }
}

// Row 8: the adapter and, on a VGA, its video memory.
void showDisplayRow(VideoAdapter& display, std::string_view adapterName, int videoKb) {
  writeAt(display, 8, 2, " Graphicscard: " + std::string(adapterName) + "  Videomemory:");
  if (adapterName == VGA_ADAPTER_NAME) {
    display.write(numberText(videoKb) + "KBytes");
  } else {
    display.write(" not detected, no VGA-card!");
    display.newLine();
  }
  if (videoKb == VIDEO_MEMORY_SHOWN_AS_MORE_KB) display.write(" or more");
  display.newLine();
}

}  // namespace

void showBootScreen(Machine& machine, const DetectedVideo& video) {
  VideoAdapter& display = machine.pc.video;
  display.setForeground(VideoAdapter::DEFAULT_FOREGROUND);
  drawBox(display);
  display.setForeground(TITLE_COLOUR);
  writeAt(display, 2, 10, "Kemtograph 1.0 (build 0001)");
  display.setForeground(TEXT_COLOUR);
  showSoundCardStatus(machine);

  writeAt(display, 11, 3, "Computer type: " + std::string(machineTypeOf(readModelByte(machine.pc))));
  display.newLine();
  const MemorySizes memory = queryMemory(machine, video.name);
  showDisplayRow(display, video.name, memory.videoKb);
  writeAt(display, 10, 2,
          " Memory: Conventional:" + numberText(memory.conventionalKb) + "KB, Extended:" +
              numberText(memory.extendedKb) + "KB");
  display.newLine();
}

}  // namespace kemt
