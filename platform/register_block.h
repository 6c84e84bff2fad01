#pragma once
// The processor registers that a software interrupt takes and returns, in
// the order in which the interrupt service keeps them.
#include <cstdint>

namespace kemt {

struct RegisterBlock {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t bp = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
  std::uint16_t flags = 0;
  std::uint16_t ds = 0;
  std::uint16_t es = 0;

  bool operator==(const RegisterBlock&) const = default;
};

constexpr std::uint8_t highByte(std::uint16_t word) { return std::uint8_t(word >> 8); }
constexpr std::uint8_t lowByte(std::uint16_t word) { return std::uint8_t(word & 0xFF); }
constexpr std::uint16_t wordOf(std::uint8_t high, std::uint8_t low) { return std::uint16_t((high << 8) | low); }

}  // namespace kemt
