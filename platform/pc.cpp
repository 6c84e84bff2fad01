/*
 * Connects the devices: claims I/O ports for the sound hardware, routes software interrupts to the
 * service that answers them, and switches display modes. A mode change goes to the video adapter
 * first and to the mouse driver second, because the driver's coordinates are computed from the
 * adapter's new size.
 */
#include "platform/pc.h"

#include "platform/bios/service_numbers.h"
#include "platform/bios/video_bios.h"

namespace kemt {
namespace {

// The mouse driver's coordinates for a standard mode: pixels, except 640
// across in the 320-pixel-wide modes and 8 per character cell in text mode.
MouseConvention conventionOf(const VideoAdapter& video) {
  MouseConvention convention;
  convention.screenWidth = video.widthPixels();
  convention.screenHeight = video.heightPixels();
  if (video.textModeShown()) {
    // Counts cells, not font pixels: 80 columns by 25 rows give 640 by 200, whatever the character
    // height.
    convention.driverWidth = video.textColumns() * 8;
    convention.driverHeight = video.textRows() * 8;
    convention.granularity = 8;
  } else {
    convention.driverWidth = video.widthPixels() == 320 ? 640 : video.widthPixels();
    convention.driverHeight = video.heightPixels();
    convention.granularity = 1;
  }
  return convention;
}

}  // namespace

void Pc::attachSoundDevices() {
  ports.attach(DmaController::FIRST_PORT, DmaController::PORT_COUNT, dma);
  for (std::uint16_t pagePort : DmaController::PAGE_PORTS) ports.attach(pagePort, 1, dma);
  // Without a card its ports stay unclaimed here and BLASTER is not set; the DMA controller is
  // attached either way.
  if (hardware.soundCard == SoundCardType::None) return;
  ports.attach(SoundBlaster::BASE_PORT, SoundBlaster::PORT_COUNT, soundBlaster);
  ports.attach(FmChip::INDEX_STATUS_PORT, FmChip::PORT_COUNT, fmChip);
  environment.set("BLASTER", blasterValueOf(hardware.soundCard));
}

void Pc::interrupt(int number, RegisterBlock& registers) {
  // Only the low byte counts: 133h reaches the mouse driver just as 33h does.
  switch (number & 0xFF) {
    case interrupt::VIDEO_BIOS: {
      // Saved before the call, which returns its status in AX and so overwrites the function
      // number.
      const std::uint16_t function = registers.ax;
      VideoBios(video).interrupt10(registers, memory);
      if (function == video_function::SET_VESA_MODE && registers.ax == video_status::VESA_DONE) {
        mouseDriver.vesaModeSet(video.widthPixels(), video.heightPixels());
      }
      break;
    }
    case interrupt::CONVENTIONAL_MEMORY_SIZE:
      registers.ax = CONVENTIONAL_MEMORY_KB;
      break;
    case interrupt::SYSTEM_SERVICES:
      if (highByte(registers.ax) == system_function::EXTENDED_MEMORY_SIZE) registers.ax = EXTENDED_MEMORY_KB;
      break;
    case interrupt::MOUSE_DRIVER:
      mouseDriver.call(registers);
      break;
    default:
      break;
  }
}

bool Pc::setStandardMode(int mode) {
  // A refused mode leaves the mouse driver's range and convention as they were.
  if (!video.setMode(mode)) return false;
  mouseDriver.standardModeSet(conventionOf(video));
  return true;
}

void Pc::selectTextMode() {
  // Must be read before the switch. If text was already shown, the mouse driver is left alone,
  // since standardModeSet() would discard a range the program had set.
  const bool wasText = video.textModeShown();
  video.selectTextMode();
  if (!wasText) mouseDriver.standardModeSet(conventionOf(video));
}

}  // namespace kemt
