/*
 * Probes the display by trying its modes and asks the BIOS for the memory sizes, and turns raw
 * codes into names and kilobytes through constant tables. Detection comes first: the adapter name
 * it returns is handed to the memory query, where it decides whether video memory is measured at
 * all. The BIOS calls pass their arguments and results through a register block, while the
 * functionality table comes back through a buffer in PC memory.
 */
#include "kernel/hardware_queries.h"

#include <algorithm>
#include <array>

#include "kernel/base/error_context.h"
#include "kernel/base/interrupt_call.h"
#include "lang/data_cells.h"
#include "platform/bios/service_numbers.h"
#include "platform/bios/video_bios.h"

namespace kemt {
namespace {

// Adapters by the modes they can show, in the order the trial evaluates them:
// each mode that could be set overrides what an earlier one found.
struct AdapterByMode {
  int mode;
  std::string_view name;
  int code;
};
// The order matters, not the mode number: 12 stands after 13 so that an adapter able to set both
// ends as plain "VGA", the exact name the video memory query needs. If 11 and 13 work but 12
// fails, the result is "VGA/MCGA".
constexpr AdapterByMode ADAPTERS[] = {
    {1, "CGA", 1}, {2, "CGA", 1}, {3, "Hercules monochome", 2},
    {4, "Olivetti (R) Personal Computer or AT&T (R) Personal Computer", 5},
    {7, "EGA", 3}, {8, "EGA", 3}, {9, "EGA", 3}, {10, "EGA", 3},
    {11, "VGA", 4}, {13, "VGA/MCGA", 4}, {12, "VGA", 4},
};
constexpr DetectedVideo NO_ADAPTER{"UNKNOWN, UNABLE TO DETECT VIDEOHARDWARE!", 0};
constexpr int LAST_TRIED_MODE = 13;

// The screen mode that shows each BIOS mode.
struct ScreenModeOfBiosMode {
  std::uint8_t biosMode;
  int screenMode;
};
constexpr ScreenModeOfBiosMode SCREEN_MODES_OF_BIOS_MODES[] = {
    {0x00, 0}, {0x01, 0}, {0x02, 0}, {0x03, 0}, {0x07, 0}, {0x04, 1},  {0x05, 1},  {0x06, 2},
    {0x0D, 7}, {0x0E, 8}, {0x0F, 10}, {0x10, 9}, {0x11, 11}, {0x12, 12}, {0x13, 13},
};

// Byte 31h of the functionality table: the video memory by its code; other
// codes leave it unmeasured (0).
constexpr std::size_t VIDEO_MEMORY_OFFSET = 0x31;
constexpr int VIDEO_MEMORY_KB_OF_CODE[] = {64, 128, 192, 256};
// Where in the interpreter's data segment the functionality table goes.
constexpr std::uint16_t STATE_TABLE_BUFFER_OFFSET = 0x0000;

struct MachineType {
  std::uint8_t modelByte;
  std::string_view text;
};
constexpr MachineType MACHINE_TYPES[] = {
    {0x9A, "COMPAQ Plus"},
    {0xFF, "IBM PC"},
    {0xFE, "PC XT, Portable PC"},
    {0xFD, "PCjr"},
    {0xFC, "Personal Computer AT, PS/2 Models 50 and 60"},
    {0xFB, "PC XT (after 1/10/86)"},
    {0xFA, "PS/2 Model 30"},
    {0xF9, "Convertible PC"},
    {0xF8, "PS/2 Model 80"},
};
constexpr std::string_view UNKNOWN_MACHINE_TYPE = "Type unknown";

// Shows again the screen mode of a BIOS mode; the text screen already shown keeps its contents.
void reselectScreenMode(Machine& machine, std::uint8_t biosMode) {
  const auto found = std::find_if(std::begin(SCREEN_MODES_OF_BIOS_MODES), std::end(SCREEN_MODES_OF_BIOS_MODES),
                                  [biosMode](const ScreenModeOfBiosMode& entry) { return entry.biosMode == biosMode; });
  // A BIOS mode without an entry leaves the screen as it is and raises no error.
  if (found == std::end(SCREEN_MODES_OF_BIOS_MODES)) return;
  if (found->screenMode == VideoAdapter::TEXT_MODE) {
    machine.pc.selectTextMode();
  } else if (!machine.pc.setStandardMode(found->screenMode)) {
    raiseRuntimeError("the display adapter cannot set again the screen mode " + std::to_string(found->screenMode) +
                      " it reported");
  }
}

}  // namespace

DetectedVideo detectVideo(Machine& machine) {
  // Indexed by mode number, so element 0 stays unused; no adapter entry refers to it.
  std::array<bool, LAST_TRIED_MODE + 1> failed{};
  for (int mode = 1; mode <= LAST_TRIED_MODE; ++mode) failed[std::size_t(mode)] = !machine.pc.setStandardMode(mode);
  machine.pc.setStandardMode(VideoAdapter::TEXT_MODE);
  DetectedVideo found = NO_ADAPTER;
  for (const AdapterByMode& adapter : ADAPTERS) {
    // No early exit: the last entry whose mode worked wins. With modes 1, 2 and 7 to 10 set, "CGA"
    // is found first and then replaced by "EGA", code 3.
    if (!failed[std::size_t(adapter.mode)]) found = {adapter.name, adapter.code};
  }
  machine.drawing.videoType = std::int16_t(found.code);
  machine.dataCells.ramCells[ram_cell::VIDEO_TYPE] = float(found.code);
  return found;
}

VideoMemoryQuery queryVideoMemory(Machine& machine) {
  Pc& pc = machine.pc;
  VideoMemoryQuery result;
  RegisterBlock registers;
  registers.ax = video_function::GET_FONT_INFORMATION;
  registers.bx = 0;
  callInterrupt(pc, interrupt::VIDEO_BIOS, registers);
  // DL holds the number of the last row counted from 0, so 24 means 25 rows.
  result.rows = lowByte(registers.dx) + 1;
  registers.ax = wordOf(video_function::GET_VIDEO_STATE, 0);
  callInterrupt(pc, interrupt::VIDEO_BIOS, registers);
  // One call answers both: AH carries the columns and AL the mode, so AX must be read before it is
  // loaded for the next call.
  result.columns = highByte(registers.ax);
  result.biosMode = lowByte(registers.ax);
  reselectScreenMode(machine, result.biosMode);

  const SegmentOffset buffer{INTERPRETER_DATA_SEGMENT, STATE_TABLE_BUFFER_OFFSET};
  // Clearing the buffer first keeps stale bytes from being taken for a memory code; a byte the
  // call leaves unwritten reads as 0, which the table turns into 64 KB.
  pc.memory.writeFrom(buffer, VideoBios::StateTable{});
  registers.ax = video_function::GET_FUNCTIONALITY_STATE;
  registers.bx = 0;
  registers.es = OWN_DATA_SEGMENT;
  registers.di = STATE_TABLE_BUFFER_OFFSET;
  callInterrupt(pc, interrupt::VIDEO_BIOS, registers);
  const std::uint8_t code = pc.memory.read(Memory::linear(buffer) + VIDEO_MEMORY_OFFSET);
  // The bound check keeps the index inside the four entries: code 3 gives 256, code 4 gives 0.
  result.videoKb = code < std::size(VIDEO_MEMORY_KB_OF_CODE) ? VIDEO_MEMORY_KB_OF_CODE[code] : 0;
  return result;
}

MemorySizes queryMemory(Machine& machine, std::string_view adapterName) {
  MemorySizes sizes;
  RegisterBlock registers;
  callInterrupt(machine.pc, interrupt::CONVENTIONAL_MEMORY_SIZE, registers);
  sizes.conventionalKb = registers.ax;
  registers.ax = wordOf(system_function::EXTENDED_MEMORY_SIZE, 0);
  callInterrupt(machine.pc, interrupt::SYSTEM_SERVICES, registers);
  sizes.extendedKb = registers.ax;
  // The whole name must match, so "VGA/MCGA" leaves videoKb at 0. For a match, the query may also
  // set the screen mode again.
  if (adapterName == VGA_ADAPTER_NAME) sizes.videoKb = queryVideoMemory(machine).videoKb;
  return sizes;
}

std::uint8_t readModelByte(const Pc& pc) { return pc.memory.read(Memory::linear(Pc::MODEL_BYTE_ADDRESS)); }

std::string_view machineTypeOf(std::uint8_t modelByte) {
  for (const MachineType& type : MACHINE_TYPES) {
    if (type.modelByte == modelByte) return type.text;
  }
  return UNKNOWN_MACHINE_TYPE;
}

}  // namespace kemt
