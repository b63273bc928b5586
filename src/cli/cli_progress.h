// Progress of a long transfer on standard error. On a terminal a bar is
// redrawn in place (bytes sent, rate, time left), at most ten times a second
// so that a byte-per-write serial download is not slowed by its own bar;
// anywhere else (a log, a pipe) only one final line is written, so logs stay
// readable.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kestra::cli {

// "512 B", "1.5 KiB", "4.0 MiB".
std::string FormatBytes(std::uint64_t bytes);
// "0:07", "6:04", "1:02:03".
std::string FormatDuration(std::uint64_t seconds);

// One redraw of the bar: "[#####.....]  50%  2.0 MiB / 4.0 MiB  11.2 KiB/s  3:02 left".
// The rate and time left need a moment of sending first ("--" until then).
std::string ProgressLine(std::uint64_t sent, std::uint64_t total, std::uint64_t elapsedMs,
                         int barWidth = 30);
// "4.0 MiB (4194304 bytes) in 6:04, 11.5 KiB/s".
std::string SummaryLine(std::uint64_t sent, std::uint64_t elapsedMs);

class ProgressReporter {
 public:
  ProgressReporter(std::FILE* out, bool terminal, std::uint64_t total);

  // Bytes sent so far; cheap when called for every byte.
  void Update(std::uint64_t sent);
  // Ends the bar's line (terminal) and returns the summary for the final message.
  std::string Finish();

 private:
  using Clock = std::chrono::steady_clock;
  std::uint64_t ElapsedMs() const;
  void Draw();

  std::FILE* out_;
  bool terminal_;
  std::uint64_t total_;
  std::uint64_t sent_ = 0;
  std::uint64_t nextCheck_ = 0;  // the byte count at which the clock is looked at again
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

}  // namespace kestra::cli
