/*
 * Looks up a port's device by walking the claimed ranges in the order of attachment, so the first
 * match answers where ranges overlap.
 */
#include "platform/port_bus.h"

namespace kemt {

void PortBus::attach(std::uint16_t firstPort, std::uint16_t count, PortDevice& device) {
  // Keeps a pointer only, so the device must outlive its use through the bus.
  ranges_.push_back({firstPort, count, &device});
}

PortDevice* PortBus::deviceAt(std::uint16_t port) const {
  for (const Range& range : ranges_) {
    // A claim of 2 ports from 42h covers 42h and 43h, not 44h.
    if (port >= range.first && port - range.first < range.count) return range.device;
  }
  return nullptr;
}

void PortBus::write(std::uint16_t port, std::uint8_t value) {
  if (PortDevice* device = deviceAt(port)) device->writePort(port, value);
}

std::uint8_t PortBus::read(std::uint16_t port) {
  PortDevice* device = deviceAt(port);
  return device ? device->readPort(port) : 0xFF;
}

}  // namespace kemt
