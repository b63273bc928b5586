// The tool's end of the virtual printer's line, opened the plain POSIX way:
// raw, non-blocking, optionally with XON/XOFF output flow control, so the
// tests see exactly the bytes the printer sends.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kestra::sim::testing {

class SlaveLine {
 public:
  explicit SlaveLine(const std::string& path, bool obeyXonXoff = false);
  ~SlaveLine();
  SlaveLine(const SlaveLine&) = delete;
  SlaveLine& operator=(const SlaveLine&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // Writes all of bytes within timeout; returns how many went.
  std::size_t Write(std::string_view bytes,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // One non-blocking write: its count, or -1 with errno set.
  long TryWrite(std::string_view bytes);
  // Reads until count bytes came or timeout ran out.
  std::string ReadUntil(std::size_t count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Everything that arrives within duration.
  std::string ReadFor(std::chrono::milliseconds duration);

 private:
  int fd_ = -1;
};

}  // namespace kestra::sim::testing
