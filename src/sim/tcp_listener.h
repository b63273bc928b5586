// The listening socket of a virtual network printer: a printer's network card
// takes raw print data on a TCP port and speaks the same command language
// there as on its serial port.
//
// The address is numeric (IPv4 such as 127.0.0.1, or IPv6 such as ::1, with
// or without brackets); no name is looked up, so a test never reaches beyond
// the address it names. An IPv6 socket is IPv6 only: whether "::" would also
// take IPv4 otherwise depends on a system setting. SO_REUSEADDR lets a
// printer started again at once take the port its predecessor left in
// TIME_WAIT. Port 0 asks the system for a free port; Port() says which.
//
// The socket and the connections it hands out are non-blocking and
// close-on-exec: the printer's one thread polls them with its other
// descriptors, and a program the printer's host starts must not keep a
// connection open behind its back.
#pragma once

#include <cstdint>
#include <string>

#include "link/unique_fd.h"

namespace kestra::sim {

class TcpListener {
 public:
  // Binds and listens; on failure Valid() is false and Error() says why.
  TcpListener(const std::string& address, std::uint16_t port);

  bool Valid() const { return socket_.valid(); }
  const std::string& Error() const { return error_; }
  int Fd() const { return socket_.get(); }
  // The port bound, the one the system chose when 0 was asked for.
  std::uint16_t Port() const { return port_; }
  // "tcp://127.0.0.1:9100", "tcp://[::1]:9100": how the tool names it.
  const std::string& Url() const { return url_; }

  // The next connection waiting, or an invalid descriptor when none does.
  link::UniqueFd Accept();
  // Stops listening: connections still waiting in the backlog are reset and
  // new ones refused.
  void Close() { socket_.reset(); }

 private:
  bool Fail(const char* step);

  link::UniqueFd socket_;
  std::uint16_t port_ = 0;
  std::string url_;
  std::string error_;
};

// Whether address is one a TcpListener takes: a numeric IPv4 or IPv6
// address, in brackets or not. No name is looked up.
bool IsNumericAddress(const std::string& address);

// Closes a connection so that the peer sees it reset (ECONNRESET on its next
// read or write) rather than ended in order: a printer that loses power or
// whose network card restarts, not one that finished talking.
void ResetConnection(link::UniqueFd& connection);

}  // namespace kestra::sim
