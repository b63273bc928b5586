/*
 * Formats transfer progress as text: byte counts in binary units, durations as m:ss or h:mm:ss, a
 * bar line to redraw and a closing summary. ProgressLine and SummaryLine build on FormatBytes and
 * FormatDuration and keep no state between calls.
 */
#include "cli/cli_progress.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kestra::cli {
namespace {

// The rate is not guessed from the first blink of a transfer.
constexpr std::uint64_t kRateAfterMs = 500;

std::string Printf(const char* format, double value, const char* unit) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value, unit);
  return text.data();
}

}  // namespace

std::string FormatBytes(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static constexpr std::array<const char*, 4> kUnits = {"KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  // Divides until the value is below 1024 or the unit is TiB, so 1536 bytes gives 1.5 KiB.
  while (value >= 1024.0 && unit + 1 < kUnits.size()) {
    value /= 1024.0;
    ++unit;
  }
  return Printf("%.1f %s", value, kUnits[unit]);
}

std::string FormatDuration(std::uint64_t seconds) {
  std::array<char, 32> text{};
  const auto h = static_cast<unsigned long long>(seconds / 3600);
  const auto m = static_cast<unsigned>(seconds / 60 % 60);
  const auto s = static_cast<unsigned>(seconds % 60);
  if (h > 0) {
    std::snprintf(text.data(), text.size(), "%llu:%02u:%02u", h, m, s);
  } else {
    std::snprintf(text.data(), text.size(), "%u:%02u", m, s);
  }
  return text.data();
}

std::string ProgressLine(std::uint64_t sent, std::uint64_t total, std::uint64_t elapsedMs,
                         int barWidth) {
  // sent is clamped to total, so an overshoot never shows above 100% or overfills the bar; a total
  // of 0 counts as done.
  const std::uint64_t shown = std::min(sent, total);
  const int percent = total == 0 ? 100 : static_cast<int>(shown * 100 / total);
  const int filled = total == 0
                         ? barWidth
                         : static_cast<int>(shown * static_cast<std::uint64_t>(barWidth) / total);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(barWidth - filled), '.') + "] ";
  std::array<char, 8> pct{};
  std::snprintf(pct.data(), pct.size(), "%3d%%", percent);
  line += pct.data();
  line += "  " + FormatBytes(shown) + " / " + FormatBytes(total);
  // Placeholders are shown until 500 ms have passed and some bytes are shown; this also keeps the
  // rate below from being zero.
  if (elapsedMs < kRateAfterMs || shown == 0) return line + "  --/s  --:-- left";
  const double rate = static_cast<double>(shown) * 1000.0 / static_cast<double>(elapsedMs);
  // Time left rounds to the nearest second: 1000 bytes left at 400 B/s is 2.5 s, shown as 0:03.
  const auto left = static_cast<std::uint64_t>(static_cast<double>(total - shown) / rate + 0.5);
  return line + "  " + FormatBytes(static_cast<std::uint64_t>(rate)) + "/s  " +
         FormatDuration(left) + " left";
}

std::string SummaryLine(std::uint64_t sent, std::uint64_t elapsedMs) {
  std::string line = FormatBytes(sent) + " (" + std::to_string(sent) + " bytes) in " +
                     FormatDuration((elapsedMs + 500) / 1000);
  if (elapsedMs == 0) return line;
  const auto rate = static_cast<std::uint64_t>(static_cast<double>(sent) * 1000.0 /
                                               static_cast<double>(elapsedMs));
  return line + ", " + FormatBytes(rate) + "/s";
}

}  // namespace kestra::cli
