// Where a network printer is reached: a host (a name, an IPv4 address or an
// IPv6 address) and a TCP port. Printers take raw print data on port 9100,
// the port every label printer's network card listens on, so that is the
// port when none is given.
//
// The forms taken, by the port dialog's fields and by kestra-cli's --port:
//   host              port 9100
//   host:port
//   [v6-address]:port the brackets keep the port apart from the address
//   v6-address        an address with more than one ':' is all address
//   tcp://any of the above
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace kestra::link {

inline constexpr std::uint16_t kRawPrintPort = 9100;
inline constexpr const char* kNetworkScheme = "tcp://";

struct NetworkAddress {
  std::string host;
  std::uint16_t port = kRawPrintPort;

  bool operator==(const NetworkAddress&) const = default;
};

// The address in text; fails with why it is none (an empty host, a port
// that is not a number from 1 to 65535, a bracket left open).
Result<NetworkAddress> ParseNetworkAddress(const std::string& text);

// A host as typed in a field of its own (the port dialog's): a name, an IPv4
// address, or an IPv6 address with or without its brackets. Refused: an
// empty field, one ':' (a port typed into the host field, which the system
// would only fail to resolve), blanks, slashes and brackets inside (a path
// or a URL pasted whole).
Result<std::string> ParseNetworkHost(const std::string& text);

// A port as typed in a field of its own: 1 to 65535 in decimal digits.
Result<std::uint16_t> ParseNetworkPort(const std::string& text);

// "host:port" as the status bar and the messages show it; an IPv6 address
// in brackets ("[::1]:9100").
std::string NetworkDisplayName(const NetworkAddress& address);

}  // namespace kestra::link
