// The words of a long transfer's progress: the bar a terminal redraws in
// place (bytes sent, rate, time left) and the one summary line written at the
// end. The batch runner decides where and how often they are shown.
#pragma once

#include <cstdint>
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

}  // namespace kestra::cli
