/*
 * Keeps the timer channel as a reload value plus the time its counting began, and derives the
 * current count from elapsed time whenever it is read or latched. Port writes change that state
 * first and then call update(), which works out the resulting frequency and tells the mixer only
 * when it differs from the last one.
 */
#include "platform/sound/pc_speaker.h"

namespace kemt {
namespace {

// Fields of the timer's control word.
constexpr int CHANNEL_SHIFT = 6;
constexpr int ACCESS_SHIFT = 4;
constexpr int MODE_SHIFT = 1;
constexpr std::uint8_t BCD_BIT = 0x01;
constexpr int SPEAKER_CHANNEL = 2;
constexpr int LATCH_ACCESS = 0;

// Each group of four bits is one decimal digit, so 0x1234 becomes 1234.
std::uint16_t bcdToBinary(std::uint16_t bcd) {
  return std::uint16_t((bcd >> 12 & 0xF) * 1000 + (bcd >> 8 & 0xF) * 100 + (bcd >> 4 & 0xF) * 10 +
                       (bcd & 0xF));
}

std::uint16_t binaryToBcd(std::int64_t value) {
  value %= 10000;
  return std::uint16_t((value / 1000) << 12 | (value / 100 % 10) << 8 | (value / 10 % 10) << 4 |
                       (value % 10));
}

}  // namespace

void PcSpeaker::writePortAt(std::int64_t micros, std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case TIMER_CONTROL_PORT:
      writeControl(micros, value);
      break;
    case TIMER_DATA_PORT:
      writeData(micros, value);
      break;
    case SYSTEM_CONTROL_PORT: {
      // Compared before systemControl_ is overwritten, because the edge needs the old gate bit.
      const bool gateRises = !(systemControl_ & GATE_BIT) && (value & GATE_BIT);
      systemControl_ = value;
      // A rising gate restarts the count in the periodic modes.
      if (gateRises) countingSinceMicros_ = micros;
      break;
    }
    default:
      return;
  }
  update(micros);
}

std::uint8_t PcSpeaker::readPort(std::uint16_t port) {
  if (port == SYSTEM_CONTROL_PORT) return systemControl_;
  if (port == TIMER_DATA_PORT) return readData();
  return 0xFF;  // the control port cannot be read
}

bool PcSpeaker::readyForDivisor() const {
  return mode_ == SQUARE_WAVE_MODE && access_ == Access::LowThenHigh && !writeHighNext_;
}

void PcSpeaker::writeControl(std::int64_t micros, std::uint8_t value) {
  if (value >> CHANNEL_SHIFT != SPEAKER_CHANNEL) return;  // channels 0 and 1 drive no speaker
  const int access = value >> ACCESS_SHIFT & 3;
  if (access == LATCH_ACCESS) {
    // A second latch command before the first is read keeps the first count.
    if (!latched_) latched_ = countAt(micros);
    return;
  }
  access_ = access == 1 ? Access::LowByte : access == 2 ? Access::HighByte : Access::LowThenHigh;
  mode_ = value >> MODE_SHIFT & 7;
  if (mode_ >= 6) mode_ -= 4;  // modes 6 and 7 are modes 2 and 3
  bcd_ = value & BCD_BIT;
  // A control word stops the channel until a new count is written.
  counting_ = false;
  // Both byte orders start over, so after a two-byte control word the next data byte written or
  // read is the low one.
  writeHighNext_ = false;
  readHighNext_ = false;
  latched_.reset();
}

void PcSpeaker::writeData(std::int64_t micros, std::uint8_t value) {
  switch (access_) {
    case Access::LowByte:
      loadCount(micros, value);
      break;
    case Access::HighByte:
      loadCount(micros, std::uint16_t(value << 8));
      break;
    case Access::LowThenHigh:
      if (!writeHighNext_) {
        // The low byte is only held back; the old count and its tone go on until the high byte
        // arrives. Writing 0xA9 and then 0x04 loads 0x04A9 = 1193, about 1000 Hz.
        lowByteWritten_ = value;
        writeHighNext_ = true;
      } else {
        writeHighNext_ = false;
        loadCount(micros, std::uint16_t(value << 8 | lowByteWritten_));
      }
      break;
  }
}

void PcSpeaker::loadCount(std::int64_t micros, std::uint16_t count) {
  count_ = count;
  counting_ = true;
  countingSinceMicros_ = micros;
}

std::uint8_t PcSpeaker::readData() {
  const std::uint16_t value = latched_ ? *latched_ : countAt(clock_.nowMicros());
  switch (access_) {
    case Access::LowByte:
      latched_.reset();
      return std::uint8_t(value);
    case Access::HighByte:
      latched_.reset();
      return std::uint8_t(value >> 8);
    case Access::LowThenHigh:
      break;
  }
  if (!readHighNext_) {
    readHighNext_ = true;
    // Without this latch the count could move on between the two reads and the bytes would not fit
    // together.
    if (!latched_) latched_ = value;  // the high byte belongs to the same count
    return std::uint8_t(value);
  }
  readHighNext_ = false;
  latched_.reset();
  return std::uint8_t(value >> 8);
}

std::uint16_t PcSpeaker::countAt(std::int64_t micros) const {
  // Held while the channel waits for its count or its gate.
  if (!counting_ || !(systemControl_ & GATE_BIT) || micros < countingSinceMicros_) return count_;
  const std::int64_t period = divisor();
  // Multiplying before dividing drops only the last partial tick: 1000 microseconds give 1193
  // ticks.
  const std::int64_t ticks = (micros - countingSinceMicros_) * TIMER_HZ / 1'000'000;
  std::int64_t value;
  if (mode_ == SQUARE_WAVE_MODE || mode_ == 2) {
    // Reloads every period; in mode 3 it counts down by two, twice per period.
    const std::int64_t step = mode_ == SQUARE_WAVE_MODE ? 2 * ticks : ticks;
    // With divisor 1000 in mode 3, 300 ticks make 600 steps and the count is 400; after 500 ticks
    // it is back at 1000.
    value = period - step % period;
    // This changes only a period as large as the whole range: 65536 does not fit the 16-bit count
    // and reads as 0.
    if (value == period) value = period % countRange();
  } else {
    // The other modes count down once and wrap through the whole range. The range is added before
    // the last remainder because % keeps a negative sign in C++: divisor 100 after 150 ticks gives
    // -50, then 65486.
    value = ((period % countRange() - ticks) % countRange() + countRange()) % countRange();
  }
  return bcd_ ? binaryToBcd(value) : std::uint16_t(value);
}

std::int64_t PcSpeaker::countRange() const { return bcd_ ? 10000 : 65536; }

std::int64_t PcSpeaker::divisor() const {
  const std::int64_t value = bcd_ ? bcdToBinary(count_) : count_;
  return value == 0 ? countRange() : value;
}

void PcSpeaker::update(std::int64_t micros) {
  const bool on = (systemControl_ & GATE_BIT) && (systemControl_ & DATA_BIT) && counting_ &&
                  mode_ == SQUARE_WAVE_MODE;
  const double frequency = on ? double(TIMER_HZ) / double(divisor()) : 0.0;
  // Equal divisors give exactly equal doubles, so the comparison needs no tolerance, and rewriting
  // the same divisor sends the mixer nothing. A control word for this channel clears counting_, so
  // a sounding tone is reported as 0 until a new count is complete.
  if (frequency == frequencyHz_) return;
  frequencyHz_ = frequency;
  mixer_.speakerTone(micros, frequency);
}

}  // namespace kemt
