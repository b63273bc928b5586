#include "platform/linux_ppdev.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <utility>

#include "link/parallel_channel.h"

namespace kestra::platform {
namespace {

// What a read of a port that is not there gives.
constexpr std::uint8_t kFloatingBus = 0xFF;

}  // namespace

std::optional<ParportAddress> ParportAddressOf(std::uint16_t address) {
  static constexpr ParportRegister kRegisters[] = {ParportRegister::kData, ParportRegister::kStatus,
                                                   ParportRegister::kControl};
  for (const link::LptPort& port : link::kLptPorts) {
    if (address >= port.base && address <= port.base + 2) {
      return ParportAddress{port.number, kRegisters[address - port.base]};
    }
  }
  return std::nullopt;
}

PpdevPortIo::PpdevPortIo(std::string deviceFolder) : deviceFolder_(std::move(deviceFolder)) {}

int PpdevPortIo::ClaimedPort(int portNumber) {
  link::UniqueFd& port = ports_[portNumber];
  if (port.valid()) return port.get();
  const std::string path = deviceFolder_ + "/parport" + std::to_string(portNumber);
  link::UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  // Any node that is not a parallel port refuses PPCLAIM (ENOTTY), so a
  // wrong file in the folder fails here too. The claim lasts until the node
  // is closed; the kernel releases it then.
  if (!fd.valid() || ::ioctl(fd.get(), PPCLAIM) != 0) return -1;
  port = std::move(fd);
  return port.get();
}

std::uint8_t PpdevPortIo::ReadPort(std::uint16_t address) {
  const std::optional<ParportAddress> where = ParportAddressOf(address);
  if (!where) return kFloatingBus;
  std::lock_guard lock(mutex_);
  const int fd = ClaimedPort(where->portNumber);
  if (fd < 0) return kFloatingBus;
  unsigned char value = kFloatingBus;
  unsigned long request = PPRDATA;
  if (where->reg == ParportRegister::kStatus) request = PPRSTATUS;
  if (where->reg == ParportRegister::kControl) request = PPRCONTROL;
  // The data register reads back what the port drives only in forward mode,
  // which is the mode the port is claimed in.
  if (::ioctl(fd, request, &value) != 0) return kFloatingBus;
  return value;
}

void PpdevPortIo::WritePort(std::uint16_t address, std::uint8_t value) {
  const std::optional<ParportAddress> where = ParportAddressOf(address);
  if (!where || where->reg == ParportRegister::kStatus) return;  // status is read-only
  std::lock_guard lock(mutex_);
  const int fd = ClaimedPort(where->portNumber);
  if (fd < 0) return;
  unsigned char byte = value;
  ::ioctl(fd, where->reg == ParportRegister::kData ? PPWDATA : PPWCONTROL, &byte);
}

link::PortIo& PpdevPorts() {
  static PpdevPortIo ports;
  return ports;
}

}  // namespace kestra::platform
