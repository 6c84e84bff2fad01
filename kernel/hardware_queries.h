#pragma once
// What start-up finds out about the PC: the display adapter by trying its
// screen modes, the memory sizes through the BIOS, and the machine type
// from the BIOS model byte.
#include <cstdint>
#include <string_view>

#include "kernel/base/machine.h"

namespace kemt {

// The adapter that the mode trial found.
struct DetectedVideo {
  std::string_view name;  // "VGA", "EGA", ... or the text for none found
  int code = 0;           // videoType: 0 none, 1 CGA, 2 Hercules, 3 EGA, 4 VGA or MCGA, 5 Olivetti
};

inline constexpr std::string_view VGA_ADAPTER_NAME = "VGA";

// Tries to set every screen mode from 1 to 13 (a mode that cannot be set only
// fails its trial), returns to the 80 × 25 text screen, and names the
// adapter by the modes that could be set. Stores the code in videoType and
// in cell 12.
DetectedVideo detectVideo(Machine& machine);

// The video BIOS's state and the display memory it reports.
struct VideoMemoryQuery {
  int rows = 0;
  int columns = 0;
  std::uint8_t biosMode = 0;
  int videoKb = 0;
};

// Asks the video BIOS for the text rows (1130h), the columns and mode
// (0F00h), re-selects the screen mode that matches that BIOS mode (the text
// screen already shown stays as it is), and reads the video memory from byte
// 31h of the functionality table (1B00h, into a zeroed buffer of the
// interpreter's): 0 to 3 give 64 to 256 KB.
VideoMemoryQuery queryVideoMemory(Machine& machine);

struct MemorySizes {
  int conventionalKb = 0;
  int extendedKb = 0;
  int videoKb = 0;  // 0 unless the adapter is a VGA
};

// Conventional memory (int 12h), extended memory (int 15h, 88h) and, only
// when the adapter's name is "VGA", the video memory.
MemorySizes queryMemory(Machine& machine, std::string_view adapterName);

// The BIOS model byte at F000:FFFE, read directly from memory.
std::uint8_t readModelByte(const Pc& pc);
// The machine type that a model byte names ("Type unknown" for the rest).
std::string_view machineTypeOf(std::uint8_t modelByte);

}  // namespace kemt
