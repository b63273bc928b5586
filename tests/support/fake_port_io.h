// A parallel port made of plain registers, for tests of the parallel
// channel. Every access is logged in order. A read returns the next value
// queued for that address, if any, and otherwise the register's value (the
// last one written or set; 0 at first), so a test can script a printer that
// is busy for a few looks and then ready. An optional hook sees each access
// and may change the registers, e.g. to go busy after every strobe.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "link/port_io.h"

namespace kestra::test {

struct PortAccess {
  bool write;
  std::uint16_t address;
  std::uint8_t value;
  bool operator==(const PortAccess&) const = default;
};

class FakePortIo final : public link::PortIo {
 public:
  std::uint8_t ReadPort(std::uint16_t address) override;
  void WritePort(std::uint16_t address, std::uint8_t value) override;

  void Set(std::uint16_t address, std::uint8_t value);
  std::uint8_t Get(std::uint16_t address);
  // Successive reads of address return these values first.
  void QueueReads(std::uint16_t address, const std::vector<std::uint8_t>& values);

  std::vector<PortAccess> Log();
  std::vector<std::uint8_t> WritesTo(std::uint16_t address);
  std::size_t ReadCount(std::uint16_t address);
  void ClearLog();

  // Called after every access with the fake's lock released.
  std::function<void(FakePortIo&, const PortAccess&)> onAccess;

 private:
  std::mutex mutex_;
  std::map<std::uint16_t, std::uint8_t> registers_;
  std::map<std::uint16_t, std::deque<std::uint8_t>> queued_;
  std::vector<PortAccess> log_;
};

// Status register values of a printer on the port's status lines.
inline constexpr std::uint8_t kStatusReady = 0x88;     // not BUSY, no error, paper
inline constexpr std::uint8_t kStatusBusy = 0x08;      // BUSY (bit 7 reads 0)
inline constexpr std::uint8_t kStatusError = 0x80;     // nERROR low
inline constexpr std::uint8_t kStatusPaperEnd = 0xA8;  // PAPER END high

}  // namespace kestra::test
