// Parallel port registers through the kernel's ppdev driver.
//
// The program addresses the port as the PC's I/O space has it: data at the
// base address, status at base + 1, control at base + 2, with LPT1 at 0x378
// and LPT2 at 0x278. ppdev instead offers one node per port, /dev/parport0 and
// /dev/parport1, and one ioctl per register (PPWDATA/PPRDATA, PPRSTATUS,
// PPWCONTROL/PPRCONTROL) that works only while the port is claimed
// (PPCLAIM). A node is opened and claimed on its first register access and
// kept until the backend goes away, so constructing the backend touches
// nothing. A port that cannot be opened or claimed reads as 0xFF, as an
// unpopulated ISA address does: that status means "paper end", so a write
// simply times out, and writes to it go nowhere.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "link/port_io.h"
#include "link/unique_fd.h"

namespace kestra::platform {

enum class ParportRegister { kData, kStatus, kControl };

struct ParportAddress {
  int portNumber;  // N of /dev/parportN
  ParportRegister reg;
};

// Which node and register an I/O address means; nothing for addresses outside
// the two printer ports.
std::optional<ParportAddress> ParportAddressOf(std::uint16_t address);

class PpdevPortIo final : public link::PortIo {
 public:
  // deviceFolder holds the parportN nodes; tests point it elsewhere.
  explicit PpdevPortIo(std::string deviceFolder = "/dev");

  std::uint8_t ReadPort(std::uint16_t address) override;
  void WritePort(std::uint16_t address, std::uint8_t value) override;

 private:
  static constexpr int kPortCount = 2;
  // The claimed node of the port, opening it on first use; -1 when it cannot
  // be had (tried again on the next access, so a port plugged in later works).
  int ClaimedPort(int portNumber);

  std::string deviceFolder_;
  std::mutex mutex_;
  std::array<link::UniqueFd, kPortCount> ports_;
};

// The process's instance on /dev, for the link's real backends.
link::PortIo& PpdevPorts();

}  // namespace kestra::platform
