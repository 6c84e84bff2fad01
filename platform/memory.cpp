#include "platform/memory.h"

#include <new>

namespace kemt {

Memory::Memory() : bytes_(static_cast<std::uint8_t*>(std::calloc(BYTES, 1))) {
  if (!bytes_) throw std::bad_alloc();
}

void Memory::writeFrom(SegmentOffset start, std::span<const std::uint8_t> bytes) {
  SegmentOffset at = start;
  for (const std::uint8_t byte : bytes) {
    write(linear(at), byte);
    ++at.offset;
  }
}

std::span<std::uint8_t> Memory::block(std::uint32_t address, std::size_t count) {
  if (address > BYTES || count > BYTES - address) return {};
  return {bytes_.get() + address, count};
}

std::span<const std::uint8_t> Memory::block(std::uint32_t address, std::size_t count) const {
  if (address > BYTES || count > BYTES - address) return {};
  return {bytes_.get() + address, count};
}

}  // namespace kemt
