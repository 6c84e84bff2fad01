#pragma once
// The video BIOS of the emulated PC (software interrupt 10h) with its VESA
// BIOS Extension, over the display adapter. It keeps no state of its own,
// so it can be made whenever an interrupt is to be served.
//
// Functions served (others leave the registers as they are):
// - AH = 0Fh, current video state: AH = text columns, AL = BIOS mode of
//   what is shown (FFh while a VESA mode is shown), BH = 0, the active page.
// - AX = 1130h, font information: CX = character height in pixels,
//   DX = text rows - 1; ES:BP is left alone, there being no font in memory.
// - AX = 1B00h with BX = 0, functionality and state: the 64-byte table
//   (see functionalityState) goes into memory at ES:DI; AL = 1Bh. Only a
//   VGA's BIOS has it; on the other adapters nothing changes.
// - AX = 4F02h, set VESA mode BX (bits 0-8 the mode, bit 14 the linear frame
//   buffer, which is always on, bit 15 keep the frame buffer's contents).
// - AX = 4F05h, window control, BL = 0 (window A only): BH = 0 sets the
//   position DX in granularity units, BH = 1 returns it in DX.
// The VESA functions return AX = 004Fh when done and 014Fh when they fail,
// and a failed call changes nothing else. The numbers have names in
// platform/bios/service_numbers.h.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/memory.h"
#include "platform/register_block.h"
#include "platform/video/video_adapter.h"

namespace kemt {

class VideoBios {
 public:
  static constexpr std::size_t STATE_TABLE_BYTES = 64;
  using StateTable = std::array<std::uint8_t, STATE_TABLE_BYTES>;

  explicit VideoBios(VideoAdapter& video) : video_(video) {}

  // Serves one interrupt 10h call with the registers in the block and puts
  // the results back into it; only function 1B00h writes to memory, the 64
  // bytes from ES:DI on.
  void interrupt10(RegisterBlock& registers, Memory& memory);

  // The functionality and state table of the display as it is now: mode
  // (04h), columns (05h), cursor of page 0 (0Bh), cursor lines (1Bh, 1Ch),
  // page (1Dh), CRT controller port (1Eh), rows (22h), character height (23h),
  // display code (25h), colours (27h, 0 on a monochrome mode), pages (29h),
  // scan line code (2Ah: 0 = 200, 1 = 350, 2 = 400, 3 = 480 or more) and video
  // memory (31h: 3 = 256 KB). The address of the static table (00h) is 0,
  // there being no BIOS memory to point into; every other byte is 0.
  StateTable functionalityState() const;

 private:
  void setVesaMode(RegisterBlock& registers);
  void controlVideoWindow(RegisterBlock& registers);

  VideoAdapter& video_;
};

}  // namespace kemt
