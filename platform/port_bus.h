#pragma once
// The PC's I/O port space. Devices claim ranges of ports; a byte written to
// a port that no device claims is ignored, and a read from it gives FFh, as
// on an open bus.
#include <cstdint>
#include <vector>

namespace kemt {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual void writePort(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint8_t readPort(std::uint16_t port) = 0;
};

class PortBus {
 public:
  void attach(std::uint16_t firstPort, std::uint16_t count, PortDevice& device);
  void write(std::uint16_t port, std::uint8_t value);
  std::uint8_t read(std::uint16_t port);

 private:
  struct Range {
    std::uint16_t first;
    std::uint16_t count;
    PortDevice* device;
  };
  PortDevice* deviceAt(std::uint16_t port) const;

  std::vector<Range> ranges_;
};

}  // namespace kemt
