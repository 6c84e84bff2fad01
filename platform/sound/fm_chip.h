#pragma once
// The AdLib-compatible FM chip at 388h/389h: only its two timers and its
// status register, which programs use to find out whether the chip is
// there. Nothing is synthesised.
//
// Time inside the chip is bus time: machine time plus one microsecond for
// every access to its ports, because this machine's port accesses take no
// machine time while a program's timing loop of port reads takes about a
// microsecond per read on a PC.
#include <cstdint>

#include "platform/clock.h"
#include "platform/port_bus.h"

namespace kemt {

class FmChip : public PortDevice {
 public:
  static constexpr std::uint16_t INDEX_STATUS_PORT = 0x388;  // write: index; read: status
  static constexpr std::uint16_t DATA_PORT = 0x389;
  static constexpr std::uint16_t PORT_COUNT = 2;

  explicit FmChip(const Clock& clock) : clock_(clock) {}

  void writePort(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t readPort(std::uint16_t port) override;

 private:
  struct Timer {
    std::int64_t tickMicros;  // one count of the timer
    std::uint8_t flag;        // its bit in the status register
    std::uint8_t count = 0;   // counts up from here and expires at 256
    bool running = false;
    bool masked = false;
    std::int64_t startMicros = 0;
  };

  // Moves bus time on by one access and latches the flags of timers that
  // have expired by then.
  std::int64_t access();
  // Register 4: clears the flags, or sets the masks and starts or stops the
  // timers; a timer counts from the moment it is started.
  void writeTimerControl(std::uint8_t value, std::int64_t nowMicros);

  const Clock& clock_;
  std::int64_t accessMicros_ = 0;
  std::uint8_t index_ = 0;
  std::uint8_t flags_ = 0;  // the expired timers' status bits
  Timer timers_[2] = {{80, 0x40}, {320, 0x20}};
};

}  // namespace kemt
