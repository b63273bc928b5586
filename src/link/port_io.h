// Byte access to the parallel port's three registers (data at the base
// address, status at base + 1, control at base + 2), the two operations the
// parallel channel's software handshake needs. On Linux the ppdev backend
// maps the base address to a /dev/parport node; tests use a fake.
#pragma once

#include <cstdint>

namespace kestra::link {

class PortIo {
 public:
  virtual ~PortIo() = default;
  virtual std::uint8_t ReadPort(std::uint16_t address) = 0;
  virtual void WritePort(std::uint16_t address, std::uint8_t value) = 0;
};

}  // namespace kestra::link
