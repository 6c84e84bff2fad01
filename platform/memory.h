#pragma once
// The emulated PC's memory: the 1 MB real-mode address space where its
// devices meet. Buffers that programs pass in ES:DI live here, and so will
// what the DMA controller of the sound devices reads. A segment:offset
// address is segment × 16 + offset; one past the top of the megabyte wraps
// to address 0, as on a PC whose A20 line is off.
//
// The PC sets the BIOS model byte at F000:FFFE (FCh, an AT; see Pc); all
// other memory starts as 0.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/zeroed_bytes.h"

namespace kemt {

// A real-mode address as programs write it.
struct SegmentOffset {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

class Memory {
 public:
  static constexpr std::uint32_t BYTES = 0x100000;

  // The whole megabyte, every byte 0.
  Memory();

  // The linear address of a segment:offset address, wrapped into the megabyte.
  static constexpr std::uint32_t linear(SegmentOffset address) {
    return ((std::uint32_t(address.segment) << 4) + address.offset) & (BYTES - 1);
  }

  // One byte at a linear address; addresses past the megabyte wrap.
  std::uint8_t read(std::uint32_t address) const { return bytes_[address & (BYTES - 1)]; }
  void write(std::uint32_t address, std::uint8_t value) { bytes_[address & (BYTES - 1)] = value; }

  // Writes bytes from a segment:offset address on, as a string instruction
  // does: the offset wraps at 64 KB within the segment.
  void writeFrom(SegmentOffset start, std::span<const std::uint8_t> bytes);

  // The count bytes from a linear address on, for block transfers; empty when
  // they would not all lie inside the megabyte.
  std::span<std::uint8_t> block(std::uint32_t address, std::size_t count);
  std::span<const std::uint8_t> block(std::uint32_t address, std::size_t count) const;

 private:
  ZeroedBytes bytes_;
};

}  // namespace kemt
