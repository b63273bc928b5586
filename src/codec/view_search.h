// Finding what a technician looks for in the receive pane, which shows the
// received bytes in one of two views (escape_hex.h). In the text view the
// typed text is looked for as it shows, ASCII letters in either case (the
// printers answer in ASCII and Chinese, where case means nothing). In the hex
// view the typed hex digits are bytes, and bytes are looked for, not
// characters: the view shows CR LF as a line break, so "0D 0A" is found at a
// line break as well as where the two bytes arrived apart and show as pairs.
//
// The text searched is the editor's own, in UTF-16 as Qt holds it. The
// editor cuts long lines into pieces with a soft break, a zero-width space
// (U+200B) and a line break after it (ui/terminal/chunked_text_edit.h). The
// user sees no soft break, so a match runs across one as if it were not there.
//
// Every place where the text or bytes begin is a match, overlapping ones too
// ("aa" is found three times in "aaaa"), and a match spans at most MaxSpan()
// characters. So whether a place matches depends only on the characters near
// it, and a pane that goes on receiving is searched again only around what
// changed (ViewMatches), however long it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::codec {

// The character that marks a soft break of the editor.
inline constexpr char16_t kSoftBreakMark = u'\u200B';

// What is looked for, made from what the technician typed.
class ViewNeedle {
 public:
  // Looks for nothing.
  ViewNeedle() = default;
  // Text of the text view; ASCII letters match either case.
  static ViewNeedle Text(std::u16string_view typed);
  // Bytes of the hex view, typed as pairs of hex digits of either case with
  // or without blanks between pairs ("1B 40", "1b40"); nullopt for anything
  // else (a digit without its partner, a character that is no hex digit).
  static std::optional<ViewNeedle> HexBytes(std::u16string_view typed);

  bool Empty() const { return units_.empty(); }
  bool LooksForBytes() const { return bytes_; }
  // The most characters a match may span: each byte of the hex view takes
  // a pair and a blank, and a soft break may fall between any two.
  std::size_t MaxSpan() const;

  // The folded characters, or the bytes (one unit each).
  const std::u16string& Units() const { return units_; }

 private:
  bool bytes_ = false;
  std::u16string units_;
};

// Where a match lies in the text searched: [start, end).
struct ViewMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ViewMatch&) const = default;
};

// Every match that lies wholly inside view, in order of start.
std::vector<ViewMatch> FindInView(std::u16string_view view, const ViewNeedle& needle);

// Reads the characters [from, to) of a text too long to copy whole; what
// it returns is used only until the next read.
using ViewReader = std::function<std::u16string_view(std::size_t from, std::size_t to)>;

// The matches that start in [from, to) of a text length characters long,
// as a search of the whole text finds them: read gives the stretch with the
// few characters around it that tell where a soft break or a pair begins.
std::vector<ViewMatch> FindInStretch(std::size_t from, std::size_t to, std::size_t length,
                                     const ViewNeedle& needle, const ViewReader& read);

// Every match of one needle in a text that changes while it is looked at,
// and which of them is the current one. The text is read through a Reader,
// a stretch at a time, so a text of millions of characters is never copied
// whole. Positions are below 4 Gi.
class ViewMatches {
 public:
  using Reader = ViewReader;

  // Looks for needle in the whole text, length characters long. The current
  // match becomes the first at or after near, or the first of all.
  void Search(const ViewNeedle& needle, std::size_t length, std::size_t near, const Reader& read);
  // The text changed: at `at`, `removed` characters gave way to `added`
  // ones, and it is now length characters long. Matches away from the change
  // keep their places, shifted; around it the text is searched again. The
  // current match stays current while its text is there; when it went, the
  // first match after the change is current (the first of all if none).
  // Counts that do not add up (the whole text replaced, as an editor reports
  // it) mean a new search.
  void Update(std::size_t at, std::size_t removed, std::size_t added, std::size_t length,
              const Reader& read);
  // Nothing looked for.
  void Clear();

  const ViewNeedle& Needle() const { return needle_; }
  std::size_t Count() const { return starts_.size(); }
  const std::vector<std::uint32_t>& Starts() const { return starts_; }
  std::optional<std::size_t> CurrentIndex() const;
  std::optional<std::size_t> CurrentStart() const;
  // The next or the previous match becomes current, round from the last to
  // the first and back.
  void StepForward();
  void StepBack();

 private:
  // Appends where the matches that start in [from, to) start.
  void FindStarts(std::size_t from, std::size_t to, std::size_t length, const Reader& read,
                  std::vector<std::uint32_t>& out) const;
  void MakeCurrentFirstFrom(std::size_t position);

  ViewNeedle needle_;
  std::size_t length_ = 0;
  std::vector<std::uint32_t> starts_;
  std::optional<std::uint32_t> current_;
};

}  // namespace kestra::codec
