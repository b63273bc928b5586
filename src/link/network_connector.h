// The operating system's side of a network link: one TCP connection to a
// printer, carried as the link's byte-stream device (link/serial_device.h),
// so the serial data path's writes, reads, waits and link test run on it
// unchanged. The POSIX backend is platform/posix_tcp_connector, the Windows
// one platform/win32_tcp_connector; tests may hand fakes.
//
// What the device does that a serial port does not:
//   Configure   takes any line settings and changes nothing (a socket has none)
//   OutQueue    bytes the system holds that have not yet gone out on the
//               network (not those on their way and unacknowledged: waiting
//               for the printer's acknowledgement would wait on its delayed
//               ACK after every block)
//   PurgeOutput cannot take back what was handed to the network; true
//   PurgeInput  reads and drops whatever has arrived
//   Vanished    the printer closed the connection or reset it, or keep-alive
//               found it gone: only a new connection can go on
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/result.h"
#include "link/network_address.h"
#include "link/serial_device.h"

namespace kestra::link {

enum class ConnectFailureKind {
  kUnresolved,  // the host name did not resolve (or not within the limit)
  kRefused,     // the printer's machine answered, but nothing listens on the port
  kTimedOut,    // nothing answered within the limit
  kFailed,      // any other reason (no route, no network, ...)
};

struct ConnectFailure {
  ConnectFailureKind kind = ConnectFailureKind::kFailed;
  // The system's words for it ("Connection refused", "Name or service not known").
  std::string reason;
};

class NetworkConnector {
 public:
  virtual ~NetworkConnector() = default;
  // Resolves and connects within timeoutMs in all, trying each address the
  // name gives in turn; the connection sends small writes at once (no Nagle
  // delay: commands are a few bytes and wait for answers) and keeps itself
  // alive, so a printer switched off is noticed while nothing is sent.
  virtual Result<std::unique_ptr<SerialDevice>, ConnectFailure> Connect(
      const NetworkAddress& address, std::uint32_t timeoutMs) = 0;
};

}  // namespace kestra::link
