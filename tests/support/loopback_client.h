// The tool's end of a TCP connection to something the test serves on the
// loopback address (127.0.0.1 or ::1), in plain POSIX sockets, so a test sees
// exactly the bytes that cross and exactly how the far end ended the
// connection: in order (a read gives end of file) or reset (ECONNRESET).
//
// Connecting blocks, which on the loopback address ends at once: the far
// end's system completes the connection as soon as it is in the listening
// socket's backlog, whether or not the server has taken it up yet. After
// that every call waits with a time limit and never blocks for good.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestra::test {

class LoopbackClient {
 public:
  // How the far end left the connection, as far as this end has seen.
  enum class End { kOpen, kClosed, kReset };

  // address is numeric: "127.0.0.1" or "::1".
  LoopbackClient(const std::string& address, std::uint16_t port);
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool Valid() const { return fd_ >= 0; }
  // errno of the failed connect (ECONNREFUSED and the like); 0 when connected.
  int ConnectError() const { return connectError_; }

  // Writes all of bytes within timeout; returns how many went.
  std::size_t Write(std::string_view bytes,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads until count bytes came, the far end ended the connection, or
  // timeout ran out.
  std::string ReadUntil(std::size_t count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Everything that arrives within duration (less if the connection ends).
  std::string ReadFor(std::chrono::milliseconds duration);
  // Reads (and drops) until the far end ends the connection or timeout runs
  // out; how it ended, kOpen when it did not.
  End WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  End Ended() const { return end_; }

  // Closes this end in order (the far end reads end of file).
  void Close();
  // Closes this end with a reset, as a tool that crashed or lost its network.
  void Reset();

 private:
  // Notes how the connection ended after a read or write returned got.
  void NoteEnd(long got, int error);

  int fd_ = -1;
  int connectError_ = 0;
  End end_ = End::kOpen;
};

// A port on 127.0.0.1 that nothing listens on, so a connect there is refused
// at once: bound, its number noted, and let go. The system hands out free
// ports in turn, so it is not given again within the moment a test uses it.
// 0 when no port could be bound.
std::uint16_t RefusingLoopbackPort();

}  // namespace kestra::test
