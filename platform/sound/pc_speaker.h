#pragma once
// The PC speaker: channel 2 of the 8253 interval timer (data port 42h,
// control port 43h) and the system control port 61h, whose bit 0 gates the
// channel and bit 1 lets its output reach the speaker. With both bits set
// and the channel counting in mode 3 (square wave) the speaker sounds
// 1193180 / divisor Hz; otherwise it is silent. Every change of what sounds
// goes to the mixer, stamped with machine time.
#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/port_bus.h"
#include "platform/sound/audio_mixer.h"

namespace kemt {

class PcSpeaker : public PortDevice {
 public:
  static constexpr std::int64_t TIMER_HZ = 1'193'180;  // the timer's input clock
  static constexpr std::uint16_t TIMER_DATA_PORT = 0x42;
  static constexpr std::uint16_t TIMER_CONTROL_PORT = 0x43;
  static constexpr std::uint16_t SYSTEM_CONTROL_PORT = 0x61;
  static constexpr std::uint8_t GATE_BIT = 0x01;
  static constexpr std::uint8_t DATA_BIT = 0x02;
  static constexpr int SQUARE_WAVE_MODE = 3;

  PcSpeaker(const Clock& clock, AudioMixer& mixer) : clock_(clock), mixer_(mixer) {}

  // Port writes as programs make them, at the clock's present.
  void writePort(std::uint16_t port, std::uint8_t value) override {
    writePortAt(clock_.nowMicros(), port, value);
  }
  std::uint8_t readPort(std::uint16_t port) override;
  // A port write that takes effect at machine time `micros`: the speaker
  // service plays queued notes at their own times.
  void writePortAt(std::int64_t micros, std::uint16_t port, std::uint8_t value);

  // The frequency that sounds now; 0 when silent.
  double frequencyHz() const { return frequencyHz_; }
  bool sounding() const { return frequencyHz_ > 0; }
  // Channel 2 counts in mode 3 with a two-byte count and its next data byte
  // is the low one: a new divisor can be written as low then high byte
  // without a control word, so a sounding tone changes pitch seamlessly.
  bool readyForDivisor() const;
  std::uint8_t systemControl() const { return systemControl_; }

 private:
  enum class Access { LowByte, HighByte, LowThenHigh };

  void writeControl(std::int64_t micros, std::uint8_t value);
  void writeData(std::int64_t micros, std::uint8_t value);
  void loadCount(std::int64_t micros, std::uint16_t count);
  std::uint8_t readData();
  // The count the channel holds at `micros`, in its own coding (binary or BCD).
  std::uint16_t countAt(std::int64_t micros) const;
  // The divisor the count stands for: 0 counts as 65536 (10000 in BCD).
  std::int64_t divisor() const;
  // How many counts the channel's coding holds: 65536 binary, 10000 BCD.
  std::int64_t countRange() const;
  // Reports to the mixer when what sounds differs from what sounded.
  void update(std::int64_t micros);

  const Clock& clock_;
  AudioMixer& mixer_;
  int mode_ = SQUARE_WAVE_MODE;
  Access access_ = Access::LowThenHigh;
  bool bcd_ = false;
  std::uint16_t count_ = 0;         // the reload value as written
  bool counting_ = false;           // a whole count was written since the last control word
  std::int64_t countingSinceMicros_ = 0;
  bool writeHighNext_ = false;      // the write flip-flop of a two-byte access
  std::uint8_t lowByteWritten_ = 0;
  bool readHighNext_ = false;       // the read flip-flop of a two-byte access
  std::optional<std::uint16_t> latched_;
  std::uint8_t systemControl_ = 0;
  double frequencyHz_ = 0;
};

}  // namespace kemt
