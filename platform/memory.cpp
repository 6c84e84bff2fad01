/*
 * Keeps the megabyte in one array, reached bytewise with wrapping or as a span without it.
 */
#include "platform/memory.h"

namespace kemt {

Memory::Memory() : bytes_(BYTES) {}

void Memory::writeFrom(SegmentOffset start, std::span<const std::uint8_t> bytes) {
  SegmentOffset at = start;
  for (const std::uint8_t byte : bytes) {
    write(linear(at), byte);
    // The 16-bit offset goes from FFFFh to 0, so the linear address is worked out anew for each
    // byte.
    ++at.offset;
  }
}

std::span<std::uint8_t> Memory::block(std::uint32_t address, std::size_t count) {
  // Testing the address first keeps the unsigned subtraction from going below 0.
  if (address > BYTES || count > BYTES - address) return {};
  return {bytes_.data() + address, count};
}

std::span<const std::uint8_t> Memory::block(std::uint32_t address, std::size_t count) const {
  if (address > BYTES || count > BYTES - address) return {};
  return {bytes_.data() + address, count};
}

}  // namespace kemt
