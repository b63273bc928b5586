// The network link (PortKind 4): one TCP connection to a printer, held in
// the link where a serial port would be, so the serial data path carries it.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "link/link.h"
#include "link/network_address.h"
#include "link/network_connector.h"

namespace kestra::link {

// Closes the port or connection the link holds (and forgets it), then
// connects to address within timeoutMs and keeps the connection in the link.
// On failure the link holds none, and its last serial error says why.
Result<void, ConnectFailure> OpenNetwork(Link& link, const NetworkAddress& address,
                                         std::uint32_t timeoutMs);

}  // namespace kestra::link
