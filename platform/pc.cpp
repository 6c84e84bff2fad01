#include "platform/pc.h"

#include "platform/bios/video_bios.h"

namespace kemt {
namespace {

// The mouse driver's coordinates for a standard mode: pixels, except 640
// across in the 320-pixel-wide modes and 8 per character cell in text mode.
MouseConvention conventionOf(const VideoAdapter& display) {
  MouseConvention convention;
  convention.screenWidth = display.widthPixels();
  convention.screenHeight = display.heightPixels();
  if (display.textModeShown()) {
    convention.driverWidth = display.textColumns() * 8;
    convention.driverHeight = display.textRows() * 8;
    convention.granularity = 8;
  } else {
    convention.driverWidth = display.widthPixels() == 320 ? 640 : display.widthPixels();
    convention.driverHeight = display.heightPixels();
    convention.granularity = 1;
  }
  return convention;
}

constexpr std::uint16_t VESA_SET_MODE = 0x4F02;

}  // namespace

void Pc::interrupt(int number, RegisterBlock& registers) {
  switch (number & 0xFF) {
    case 0x10: {
      const std::uint16_t function = registers.ax;
      VideoBios(video).interrupt10(registers);
      if (function == VESA_SET_MODE && registers.ax == VideoBios::VESA_DONE) {
        mouseDriver.vesaModeSet(video.widthPixels(), video.heightPixels());
      }
      break;
    }
    case 0x12:
      registers.ax = CONVENTIONAL_MEMORY_KB;
      break;
    case 0x15:
      if (highByte(registers.ax) == 0x88) registers.ax = EXTENDED_MEMORY_KB;
      break;
    case 0x33:
      mouseDriver.call(registers);
      break;
    default:
      break;
  }
}

bool Pc::setStandardMode(int mode) {
  if (!video.setMode(mode)) return false;
  mouseDriver.standardModeSet(conventionOf(video));
  return true;
}

void Pc::selectTextMode() {
  const bool wasText = video.textModeShown();
  video.selectTextMode();
  if (!wasText) mouseDriver.standardModeSet(conventionOf(video));
}

}  // namespace kemt
