#pragma once
// The general service through which the system calls BIOS and DOS
// interrupts with a full register set.
#include <cstdint>

#include "platform/pc.h"
#include "platform/register_block.h"

namespace kemt {

// The segment of the interpreter's own data in the PC's memory, where
// buffers that it hands to the BIOS lie (below the wave buffer at 20000h).
inline constexpr std::uint16_t INTERPRETER_DATA_SEGMENT = 0x1000;
// A ds or es of -1 in a block asks for the interpreter's own data segment.
inline constexpr std::uint16_t OWN_DATA_SEGMENT = 0xFFFF;
// The processor flags as an interrupt starts: interrupts enabled and the
// bit that always reads 1.
inline constexpr std::uint16_t FLAGS_AT_CALL = 0x0202;

// Calls software interrupt `number` with ax, bx, cx, dx, bp, si, di, ds and
// es from the block (a ds or es of -1 is the interpreter's own data
// segment; the flags word is not loaded) and stores all ten registers back,
// the flags as the processor has them after the interrupt.
void callInterrupt(Pc& pc, int number, RegisterBlock& registers);

}  // namespace kemt
