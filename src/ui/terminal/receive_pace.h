// How much received text the receive pane takes in one frame.
//
// The pane's cost per character is not fixed: laying out a line, the find
// bar's search around the change and, with a screen reader attached, the
// text Qt copies into its accessibility event all grow with what goes in,
// and their sum differs by an order of magnitude between machines and
// between a plain session and one with an accessibility bus. So the pane
// measures what its inserts cost and takes, per frame, what fits in its
// budget; the rest of the frame is the event loop's, for clicks and keys.
// A floor keeps received text moving even when every insert is slow: 2048
// characters sixty times a second are 120 KB a second, more than a
// 921600-baud line brings (92 KB a second). A ceiling, when the caller has
// one, bounds a frame whatever the inserts cost.
#pragma once

#include <cstddef>
#include <limits>

namespace kestra::ui::terminal {

class ReceivePace {
 public:
  static constexpr std::size_t kFloorChars = 2048;
  // A first guess before anything was measured; a slow machine shows that
  // much in a frame or two at worst, then goes by its own measure.
  static constexpr double kFirstGuessCharsPerMs = 2000;

  // The characters to take from pending with budgetMs to spend, at most
  // ceiling (the floor does not lift a frame above it).
  std::size_t SliceFor(std::size_t pending, double budgetMs,
                       std::size_t ceiling = std::numeric_limits<std::size_t>::max()) const;
  // An insert of chars characters took ms milliseconds.
  void Note(std::size_t chars, double ms);
  double CharsPerMs() const { return charsPerMs_; }

 private:
  double charsPerMs_ = kFirstGuessCharsPerMs;
};

}  // namespace kestra::ui::terminal
