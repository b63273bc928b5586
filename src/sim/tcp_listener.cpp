/*
 * Turns a numeric address and port into a listening TCP socket. It resolves the address without
 * any name lookup, then creates, configures, binds and listens, in that order. Afterwards it reads
 * back the bound address to learn the real port and build the URL. Accept hands out waiting
 * connections, and ResetConnection ends one abruptly.
 */
#include "sim/tcp_listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kestra::sim {

namespace {

// Connections beyond the one being served wait here until it ends.
constexpr int kBacklog = 8;

// "[::1]" becomes "::1". A lone or unmatched bracket is passed through unchanged, and getaddrinfo
// then rejects it.
std::string WithoutBrackets(const std::string& address) {
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
    return address.substr(1, address.size() - 2);
  }
  return address;
}

// The socket address for address and port; the error code of getaddrinfo
// when address is not numeric.
int Resolve(const std::string& address, std::uint16_t port, addrinfo** found) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICHOST makes any host name fail instead of being looked up. The service is always
  // decimal digits, so AI_NUMERICSERV fits.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  return ::getaddrinfo(WithoutBrackets(address).c_str(), std::to_string(port).c_str(), &hints,
                       found);
}

}  // namespace

bool IsNumericAddress(const std::string& address) {
  addrinfo* found = nullptr;
  // Port 0 only fills the service argument. The result is checked for success and then freed at
  // once.
  if (Resolve(address, 0, &found) != 0) return false;
  ::freeaddrinfo(found);
  return true;
}

bool TcpListener::Fail(const char* step) {
  error_ = std::string(step) + ": " + std::strerror(errno);
  socket_.reset();
  return false;
}

TcpListener::TcpListener(const std::string& address, std::uint16_t port) {
  addrinfo* found = nullptr;
  // getaddrinfo reports failure through its return code, not errno, so gai_strerror is used rather
  // than Fail.
  const int looked = Resolve(address, port, &found);
  if (looked != 0) {
    error_ = "'" + address + "' is no IPv4 or IPv6 address: " + ::gai_strerror(looked);
    return;
  }
  // This frees the result list on every return below.
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);

  // Only the first address in the list is used.
  socket_.reset(::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket_.valid()) {
    Fail("socket");
    return;
  }
  const int on = 1;
  if (::setsockopt(socket_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    Fail("SO_REUSEADDR");
    return;
  }
  // IPV6_V6ONLY has to be set before bind to take effect.
  if (found->ai_family == AF_INET6 &&
      ::setsockopt(socket_.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) {
    Fail("IPV6_V6ONLY");
    return;
  }
  if (::bind(socket_.get(), found->ai_addr, found->ai_addrlen) != 0) {
    // errno is copied before the message-building calls can change it.
    const int bindError = errno;
    error_ = "bind " + address + " port " + std::to_string(port) + ": " + std::strerror(bindError);
    socket_.reset();
    return;
  }
  if (::listen(socket_.get(), kBacklog) != 0) {
    Fail("listen");
    return;
  }

  // The address is read back so that port 0 yields the port the system actually chose.
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  if (::getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0) {
    Fail("getsockname");
    return;
  }
  char boundHost[NI_MAXHOST];
  char boundPort[NI_MAXSERV];
  const int named =
      ::getnameinfo(reinterpret_cast<const sockaddr*>(&bound), boundLength, boundHost,
                    sizeof boundHost, boundPort, sizeof boundPort, NI_NUMERICHOST | NI_NUMERICSERV);
  if (named != 0) {
    error_ = std::string("getnameinfo: ") + ::gai_strerror(named);
    socket_.reset();
    return;
  }
  port_ = static_cast<std::uint16_t>(std::stoul(boundPort));
  const bool v6 = bound.ss_family == AF_INET6;
  url_ = std::string("tcp://") + (v6 ? "[" : "") + boundHost + (v6 ? "]" : "") + ":" + boundPort;
}

link::UniqueFd TcpListener::Accept() {
  // A closed listener returns an invalid descriptor without calling accept4. When nothing is
  // waiting, accept4 returns -1, which also yields an invalid descriptor.
  if (!socket_.valid()) return {};
  return link::UniqueFd(::accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
}

void ResetConnection(link::UniqueFd& connection) {
  // An invalid descriptor is left untouched.
  if (!connection.valid()) return;
  // A zero linger time makes close() send RST and throw away whatever is
  // still queued in either direction, instead of the FIN of an orderly end.
  const linger resetOnClose{1, 0};
  ::setsockopt(connection.get(), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
  connection.reset();
}

}  // namespace kestra::sim
