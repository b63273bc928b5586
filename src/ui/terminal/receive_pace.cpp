#include "ui/terminal/receive_pace.h"

#include <algorithm>
#include <cmath>

namespace kestra::ui::terminal {

namespace {

// Inserts quicker than this say more about the clock than about the pane.
constexpr double kShortestTelling = 0.2;
// Each measure counts a third: one slow insert (the pane dropping its oldest
// eighth, a paint squeezed in) does not halve the next frame's share.
constexpr double kWeightOfNewest = 1.0 / 3;
constexpr double kFewestCharsPerMs = 10;
constexpr double kMostCharsPerMs = 1e6;

}  // namespace

std::size_t ReceivePace::SliceFor(std::size_t pending, double budgetMs,
                                  std::size_t ceiling) const {
  const double fits = std::max(0.0, charsPerMs_ * budgetMs);
  const std::size_t chars =
      std::max(kFloorChars, static_cast<std::size_t>(std::min(fits, 1e12)));
  return std::min({pending, chars, ceiling});
}

void ReceivePace::Note(std::size_t chars, double ms) {
  if (chars < kFloorChars / 2 || !(ms >= kShortestTelling)) return;
  const double measured = static_cast<double>(chars) / ms;
  charsPerMs_ = std::clamp(charsPerMs_ + (measured - charsPerMs_) * kWeightOfNewest,
                           kFewestCharsPerMs, kMostCharsPerMs);
}

}  // namespace kestra::ui::terminal
