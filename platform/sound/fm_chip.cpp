/*
 * Works out timer expiry from elapsed bus time instead of ticking the timers. Every port write or
 * read first calls access(), which moves bus time on and latches what has expired, and only then
 * acts. A write to the index port selects the register that later data writes reach.
 */
#include "platform/sound/fm_chip.h"

namespace kemt {
namespace {

enum FmRegister : std::uint8_t {
  TIMER_1_COUNT = 0x02,
  TIMER_2_COUNT = 0x03,
  TIMER_CONTROL = 0x04,  // bit 7 clears the flags; bits 6/5 mask, bits 0/1 start timers 1/2
};

constexpr std::uint8_t CLEAR_FLAGS = 0x80;
constexpr std::uint8_t ANY_EXPIRED = 0x80;
constexpr std::uint8_t TIMER_MASKS[2] = {0x40, 0x20};
constexpr std::uint8_t TIMER_STARTS[2] = {0x01, 0x02};

}  // namespace

std::int64_t FmChip::access() {
  const std::int64_t nowMicros = clock_.nowMicros() + ++accessMicros_;
  for (const Timer& timer : timers_) {
    // A count of 255 gives timer 1 one tick of 80 microseconds; a count of 0 gives 256 ticks,
    // 20480 microseconds.
    const std::int64_t periodMicros = (256 - timer.count) * timer.tickMicros;
    if (timer.running && !timer.masked && nowMicros - timer.startMicros >= periodMicros) {
      flags_ |= timer.flag;
    }
  }
  return nowMicros;
}

void FmChip::writeTimerControl(std::uint8_t value, std::int64_t nowMicros) {
  if (value & CLEAR_FLAGS) {  // the other bits are not looked at then
    flags_ = 0;
    return;
  }
  for (int number = 0; number < 2; ++number) {
    Timer& timer = timers_[number];
    timer.masked = (value & TIMER_MASKS[number]) != 0;
    const bool start = (value & TIMER_STARTS[number]) != 0;
    // Setting the start bit again on a running timer keeps its start time, so the period under way
    // is not lengthened.
    if (start && !timer.running) timer.startMicros = nowMicros;
    timer.running = start;
  }
}

void FmChip::writePort(std::uint16_t port, std::uint8_t value) {
  const std::int64_t nowMicros = access();
  if (port == INDEX_STATUS_PORT) {
    index_ = value;
    return;
  }
  switch (index_) {
    case TIMER_1_COUNT:
      timers_[0].count = value;
      break;
    case TIMER_2_COUNT:
      timers_[1].count = value;
      break;
    case TIMER_CONTROL:
      writeTimerControl(value, nowMicros);
      break;
    default:  // the synthesis registers: nothing sounds
      break;
  }
}

std::uint8_t FmChip::readPort(std::uint16_t port) {
  access();
  if (port != INDEX_STATUS_PORT) return 0xFF;
  // With only timer 1 expired the status reads 0x80 | 0x40 = 0xC0.
  return flags_ ? std::uint8_t(ANY_EXPIRED | flags_) : 0;
}

}  // namespace kemt
