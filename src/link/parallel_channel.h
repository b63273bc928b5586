// The parallel link (PortKind 1): the PC's printer port driven register by
// register, with the printer handshake done in software.
//
// Each byte waits until the printer reports itself ready (BUSY low, nERROR
// high, PAPER END low), then goes out on the data lines with a STROBE pulse.
// The link only writes; nothing is ever read back from the printer.
//
// Raw register access goes through the PortIo backend (ppdev on Linux). On the
// NT family the port-I/O driver is a kernel service that OpenParallel installs
// and starts and CloseParallel stops and removes again, through the
// ServiceControl backend; elsewhere (Linux included) IsWindowsNT is false and
// the service steps are skipped. The steps are still here, once, so that a
// Windows backend only has to supply the service manager calls.
#pragma once

#include <cstdint>

#include "link/link.h"

namespace kestra::link {

// The two parallel ports, in the order the port dialog lists them: the base
// address of the port's three registers (data, status at +1, control at +2)
// and the number the operating system gives the port.
struct LptPort {
  std::uint16_t base;
  int number;
};
inline constexpr LptPort kLptPorts[] = {{0x378, 0}, {0x278, 1}};
inline constexpr std::uint16_t kLpt1Base = kLptPorts[0].base;
inline constexpr std::uint16_t kLpt2Base = kLptPorts[1].base;

// The channel's own state (Link::Parallel) sits beside the link's port base.

// False on a system without port access (no PortIo backend, as on Windows
// for now); otherwise true, and service failures only decide the next step.
bool OpenParallel(Link& link, std::uint16_t base);
bool CloseParallel(Link& link);

// 1 when the connector pin's line is high, 0 otherwise (and for pins the
// handshake does not know).
std::uint8_t ReadLptPin(Link& link, std::uint8_t pin);
// Puts the byte on the data lines and pulses STROBE; returns the status
// register's bit 7 (1 = printer not busy).
std::uint8_t StrobeLptByte(Link& link, std::uint8_t value);
// The kind-1 branch of WriteData: true when all count bytes went; false when a
// byte found the printer not ready within timeoutMs (the bytes before it
// were sent).
bool WriteParallel(Link& link, const char* data, std::int32_t count, std::uint32_t timeoutMs);

// The port-I/O driver service steps.
bool ConnectSCM(Link& link);
void DisconnectSCM(Link& link);
bool DriverInstall(Link& link);
bool DriverStart(Link& link);
bool DriverStop(Link& link);
bool DriverRemove(Link& link);

}  // namespace kestra::link
