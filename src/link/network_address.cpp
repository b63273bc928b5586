#include "link/network_address.h"

#include <algorithm>

namespace kestra::link {
namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasForeignCharacter(const std::string& host) {
  return host.find_first_of(" \t\r\n/\\[]") != std::string::npos;
}

}  // namespace

Result<std::string> ParseNetworkHost(const std::string& text) {
  std::string host = text;
  // An IPv6 address copied from the status bar comes in its brackets.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host.empty()) return Fail("no host name or address was given");
  // A host name and an IPv4 address hold no ':', an IPv6 address at least two.
  if (std::count(host.begin(), host.end(), ':') == 1) {
    return Fail("'" + text + "' holds a port: give the port on its own");
  }
  if (HasForeignCharacter(host)) return Fail("'" + text + "' is no host name or address");
  return host;
}

Result<std::uint16_t> ParseNetworkPort(const std::string& text) {
  // Five digits at most before the value is taken, so no text overflows it.
  if (!AllDigits(text) || text.size() > 5) {
    return Fail("the TCP port must be a number from 1 to 65535, not '" + text + "'");
  }
  const unsigned long value = std::stoul(text);
  if (value < 1 || value > 65535) {
    return Fail("the TCP port must be a number from 1 to 65535, not '" + text + "'");
  }
  return static_cast<std::uint16_t>(value);
}

Result<NetworkAddress> ParseNetworkAddress(const std::string& text) {
  std::string rest = text;
  const std::string scheme = kNetworkScheme;
  if (rest.size() >= scheme.size() &&
      std::equal(scheme.begin(), scheme.end(), rest.begin(),
                 [](char a, char b) { return a == (b | 0x20); })) {
    rest.erase(0, scheme.size());
  }
  // A trailing slash is how URLs are often pasted.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();

  NetworkAddress address;
  std::string portText;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) return Fail("'" + text + "' opens a '[' it never closes");
    address.host = rest.substr(1, close - 1);
    const std::string after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return Fail("'" + text + "' has '" + after + "' after its ']'");
      portText = after.substr(1);
      if (portText.empty()) return Fail("'" + text + "' ends in ':' with no port");
    }
  } else if (std::count(rest.begin(), rest.end(), ':') == 1) {
    const std::size_t colon = rest.find(':');
    address.host = rest.substr(0, colon);
    portText = rest.substr(colon + 1);
    if (portText.empty()) return Fail("'" + text + "' ends in ':' with no port");
  } else {
    // No colon, or an IPv6 address without brackets: all of it is the host.
    address.host = rest;
  }
  if (address.host.empty()) return Fail("'" + text + "' names no host");
  if (HasForeignCharacter(address.host)) {
    return Fail("'" + address.host + "' is no host name or address");
  }
  if (!portText.empty()) {
    const Result<std::uint16_t> port = ParseNetworkPort(portText);
    if (!port) return Fail(port.error());
    address.port = *port;
  }
  return address;
}

std::string NetworkDisplayName(const NetworkAddress& address) {
  const bool v6 = address.host.find(':') != std::string::npos;
  std::string name = v6 ? "[" + address.host + "]" : address.host;
  name += ':';
  name += std::to_string(address.port);
  return name;
}

}  // namespace kestra::link
