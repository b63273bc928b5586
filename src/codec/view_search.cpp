#include "codec/view_search.h"

#include <algorithm>

#include "codec/hex_digits.h"

namespace kestra::codec {

namespace {

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Typed blanks include the full-width one a Chinese input method gives.
bool IsTypedBlank(char16_t c) {
  return IsBlank(c) || c == u'\u3000';
}

int DigitValue(char16_t c) {
  return c < 0x80 ? HexDigitValue(static_cast<char>(c)) : -1;
}

// A character as the text view's search compares it: ASCII letters in lower
// case, and every kind of line break the same (Qt gives U+2029 between
// paragraphs where the text it came from had "\n").
char16_t Folded(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
  if (IsLineBreak(c) && c != u'\r') return u'\n';
  return c;
}

// The first character at or after i that the user sees: soft breaks skipped.
std::size_t SkipSoftBreaks(std::u16string_view view, std::size_t i) {
  while (i < view.size() && view[i] == kSoftBreakMark) {
    ++i;
    if (i < view.size() && IsLineBreak(view[i])) ++i;
  }
  return i;
}

// Whether the text from i on, with soft breaks skipped, is the needle's;
// if so, adds the match.
void MatchTextAt(std::u16string_view view, std::size_t i, const ViewNeedle& needle,
                 std::vector<ViewMatch>& out) {
  const std::u16string& units = needle.Units();
  std::size_t j = i + 1;
  std::size_t k = 1;
  for (; k < units.size(); ++k, ++j) {
    j = SkipSoftBreaks(view, j);
    if (j >= view.size() || Folded(view[j]) != units[k]) return;
  }
  if (j - i <= needle.MaxSpan()) out.push_back({i, j});
}

void FindText(std::u16string_view view, const ViewNeedle& needle, std::vector<ViewMatch>& out) {
  const char16_t first = needle.Units().front();
  const char16_t* const text = view.data();
  const std::size_t n = view.size();
  if (first == u'\n') {
    // Any kind of line break, but not the hidden half of a soft break.
    for (std::size_t i = 0; i < n; ++i) {
      if (Folded(text[i]) == u'\n' && (i == 0 || text[i - 1] != kSoftBreakMark)) {
        MatchTextAt(view, i, needle, out);
      }
    }
    return;
  }
  // The characters that fold to the first: a letter in either case. The
  // scan for them is the whole cost of a search that finds little.
  const char16_t other =
      first >= u'a' && first <= u'z' ? static_cast<char16_t>(first - 0x20) : first;
  for (std::size_t i = 0;; ++i) {
    while (i < n && text[i] != first && text[i] != other) ++i;
    if (i >= n) return;
    MatchTextAt(view, i, needle, out);
  }
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The character right after i, or right before it, as the user sees them
// side by side: across one soft break. kNone before the first.
std::size_t NextBeside(std::u16string_view view, std::size_t i) {
  std::size_t k = i + 1;
  if (k < view.size() && view[k] == kSoftBreakMark) {
    ++k;
    if (k < view.size() && IsLineBreak(view[k])) ++k;
  }
  return k;
}

std::size_t PreviousBeside(std::u16string_view view, std::size_t i) {
  if (i == 0) return kNone;
  std::size_t k = i - 1;
  if (view[k] == kSoftBreakMark) return k == 0 ? kNone : k - 1;
  if (IsLineBreak(view[k]) && k > 0 && view[k - 1] == kSoftBreakMark) return k < 2 ? kNone : k - 2;
  return k;
}

bool DigitAt(std::u16string_view view, std::size_t i) {
  return i < view.size() && DigitValue(view[i]) >= 0;
}

// Reads the hex view a byte at a time: two hex digits side by side, with no
// third digit beside them, are a byte, and a line break is the two bytes
// CR LF; blanks and soft breaks lie between bytes. A soft break may also
// fall between the two digits of a pair, where the editor had to cut a
// piece. Whether digits form a pair is judged from the few characters
// around them, never from where reading began, so a stretch read from
// anywhere gives the bytes the whole text has there.
struct HexByte {
  char16_t value = 0;
  std::size_t start = 0;
  std::size_t end = 0;
};

// The byte whose pair begins at i, if two digits stand side by side there
// with no third digit beside them.
std::optional<HexByte> PairAt(std::u16string_view view, std::size_t i) {
  const int high = DigitValue(view[i]);
  if (high < 0 || DigitAt(view, PreviousBeside(view, i))) return std::nullopt;
  const std::size_t second = NextBeside(view, i);
  if (!DigitAt(view, second) || DigitAt(view, NextBeside(view, second))) return std::nullopt;
  return HexByte{static_cast<char16_t>(high * 16 + DigitValue(view[second])), i, second + 1};
}

// The line break at i, if the user sees one there: not the hidden half of
// a soft break, not the LF of a CR LF.
std::optional<HexByte> LineBreakAt(std::u16string_view view, std::size_t i) {
  if (!IsLineBreak(view[i]) || (i > 0 && view[i - 1] == kSoftBreakMark)) return std::nullopt;
  if (view[i] == u'\n' && i > 0 && view[i - 1] == u'\r') return std::nullopt;
  const bool crLf = view[i] == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n';
  return HexByte{0x0D, i, i + (crLf ? 2 : 1)};
}

// Reads the hex view a byte at a time: two hex digits side by side, with no
// third digit beside them, are a byte, and a line break is the two bytes
// CR LF; blanks and soft breaks lie between bytes. A soft break may also
// fall between the two digits of a pair, where the editor had to cut a
// piece. Whether digits form a pair is judged from the few characters
// around them, never from where reading began, so a stretch read from
// anywhere gives the bytes the whole text has there.
class HexViewReader {
 public:
  enum class Step { kByte, kBarrier, kEnd };

  HexViewReader(std::u16string_view view, std::size_t at) : view_(view), at_(at) {}

  // The LF of the line break just read comes next.
  void OweLineFeed(const HexByte& lineBreak) {
    lineFeedDue_ = true;
    lineBreak_ = lineBreak;
  }

  // The next byte; kBarrier for what is no byte of a hex view (other text,
  // a lone digit, a run of more than two digits), across which no match
  // runs; kEnd at the end of the view.
  Step Next(HexByte& byte) {
    if (lineFeedDue_) {
      lineFeedDue_ = false;
      byte = {0x0A, lineBreak_.start, lineBreak_.end};
      return Step::kByte;
    }
    while (true) {
      if (at_ >= view_.size()) return Step::kEnd;
      const char16_t c = view_[at_];
      if (c == kSoftBreakMark) {
        at_ = SkipSoftBreaks(view_, at_);
        continue;
      }
      if (IsBlank(c)) {
        ++at_;
        continue;
      }
      const std::optional<HexByte> found =
          IsLineBreak(c) ? LineBreakAt(view_, at_) : PairAt(view_, at_);
      if (!found) {
        ++at_;
        return Step::kBarrier;
      }
      byte = *found;
      at_ = found->end;
      if (IsLineBreak(c)) OweLineFeed(*found);
      return Step::kByte;
    }
  }

 private:
  std::u16string_view view_;
  std::size_t at_;
  bool lineFeedDue_ = false;
  HexByte lineBreak_;
};

// Whether the bytes after a first one read by reader are the rest of the
// needle's; if so, adds the match from start.
void MatchBytesAfter(HexViewReader reader, std::size_t start, std::size_t end,
                     const ViewNeedle& needle, std::vector<ViewMatch>& out) {
  const std::u16string& units = needle.Units();
  HexByte next;
  for (std::size_t k = 1; k < units.size(); ++k) {
    if (reader.Next(next) != HexViewReader::Step::kByte || next.value != units[k]) return;
    end = next.end;
  }
  if (end - start <= needle.MaxSpan()) out.push_back({start, end});
}

void FindBytes(std::u16string_view view, const ViewNeedle& needle, std::vector<ViewMatch>& out) {
  const char16_t first = needle.Units().front();
  const char16_t* const text = view.data();
  const std::size_t n = view.size();
  // A match begins at a digit of its first byte's pair, or at a line break
  // for CR or LF. The scan for the digit is the whole cost of a search that
  // finds little.
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const char16_t upper = kDigits[first >> 4];
  const char16_t lower = upper >= u'A' ? static_cast<char16_t>(upper + 0x20) : upper;
  const bool atLineBreaks = first == 0x0D || first == 0x0A;
  for (std::size_t i = 0;; ++i) {
    if (atLineBreaks) {
      while (i < n && text[i] != upper && !IsLineBreak(text[i])) ++i;
    } else {
      while (i < n && text[i] != upper && text[i] != lower) ++i;
    }
    if (i >= n) return;
    if (IsLineBreak(text[i])) {
      const std::optional<HexByte> lineBreak = LineBreakAt(view, i);
      if (!lineBreak) continue;
      HexViewReader rest(view, lineBreak->end);
      if (first == 0x0D) rest.OweLineFeed(*lineBreak);
      MatchBytesAfter(rest, i, lineBreak->end, needle, out);
      continue;
    }
    const std::optional<HexByte> pair = PairAt(view, i);
    if (pair && pair->value == first) {
      MatchBytesAfter(HexViewReader(view, pair->end), i, pair->end, needle, out);
    }
  }
}

// What a match's first character is depends on up to three characters in
// front of it (the digit of a pair before a soft break), whether its last
// byte stands alone on up to three behind it.
constexpr std::size_t kContext = 3;

// Calls found with each match that starts in [from, to), a stretch of the
// text at a time with room around it, so no copy of the whole text is made.
template <typename Found>
void ForEachMatchIn(std::size_t from, std::size_t to, std::size_t length, const ViewNeedle& needle,
                    const ViewReader& read, Found found) {
  if (needle.Empty()) return;
  constexpr std::size_t kStretch = std::size_t{1} << 20;
  const std::size_t span = needle.MaxSpan();
  for (std::size_t start = from; start < std::min(to, length); start += kStretch) {
    const std::size_t end = std::min(to, start + kStretch);
    const std::size_t readFrom = start > kContext ? start - kContext : 0;
    const std::size_t readTo = std::min(length, end + span + kContext);
    for (ViewMatch match : FindInView(read(readFrom, readTo), needle)) {
      match.start += readFrom;
      match.end += readFrom;
      if (match.start >= start && match.start < end) found(match);
    }
  }
}

}  // namespace

ViewNeedle ViewNeedle::Text(std::u16string_view typed) {
  ViewNeedle needle;
  for (char16_t c : typed) {
    if (c != kSoftBreakMark) needle.units_ += Folded(c);
  }
  return needle;
}

std::optional<ViewNeedle> ViewNeedle::HexBytes(std::u16string_view typed) {
  ViewNeedle needle;
  needle.bytes_ = true;
  std::size_t i = 0;
  while (i < typed.size()) {
    if (IsTypedBlank(typed[i])) {
      ++i;
      continue;
    }
    // A group of digits up to the next blank: whole pairs only.
    std::size_t end = i;
    while (end < typed.size() && !IsTypedBlank(typed[end])) ++end;
    if ((end - i) % 2 != 0) return std::nullopt;
    for (; i < end; i += 2) {
      const int high = DigitValue(typed[i]);
      const int low = DigitValue(typed[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      needle.units_ += static_cast<char16_t>(high * 16 + low);
    }
  }
  return needle;
}

std::size_t ViewNeedle::MaxSpan() const {
  return units_.size() * (bytes_ ? 5 : 3);
}

std::vector<ViewMatch> FindInStretch(std::size_t from, std::size_t to, std::size_t length,
                                     const ViewNeedle& needle, const ViewReader& read) {
  std::vector<ViewMatch> matches;
  ForEachMatchIn(from, to, length, needle, read,
                 [&matches](const ViewMatch& match) { matches.push_back(match); });
  return matches;
}

std::vector<ViewMatch> FindInView(std::u16string_view view, const ViewNeedle& needle) {
  std::vector<ViewMatch> matches;
  if (needle.Empty()) return matches;
  if (needle.LooksForBytes()) {
    FindBytes(view, needle, matches);
  } else {
    FindText(view, needle, matches);
  }
  return matches;
}

void ViewMatches::Search(const ViewNeedle& needle, std::size_t length, std::size_t near,
                         const Reader& read) {
  needle_ = needle;
  length_ = length;
  starts_.clear();
  current_.reset();
  if (needle_.Empty()) return;
  FindStarts(0, length, length, read, starts_);
  MakeCurrentFirstFrom(near);
}

void ViewMatches::Update(std::size_t at, std::size_t removed, std::size_t added, std::size_t length,
                         const Reader& read) {
  const std::size_t oldLength = length_;
  length_ = length;
  if (needle_.Empty()) return;
  if (at > oldLength || removed > oldLength - at || oldLength - removed + added != length) {
    Search(needle_, length, current_.value_or(0), read);
    return;
  }
  // A match that starts up to a span and its context before the change may
  // reach into it, or stand beside it; one that starts up to its context
  // after it may now begin otherwise (as the hidden half of a soft break, as
  // the second digit of a pair).
  const std::size_t reach = needle_.MaxSpan() + kContext;
  const std::size_t from = at > reach ? at - reach : 0;
  const std::size_t oldEnd = at + removed + kContext;
  const std::size_t newEnd = std::min(at + added + kContext, length);

  // Where the current match is now, if its characters were left alone.
  std::optional<std::size_t> currentNow;
  if (current_) {
    if (*current_ < at) {
      currentNow = *current_;
    } else if (*current_ >= at + removed) {
      currentNow = *current_ - removed + added;
    }
  }

  const auto first = std::lower_bound(starts_.begin(), starts_.end(), from);
  const auto last = std::lower_bound(first, starts_.end(), oldEnd);
  const auto kept = starts_.erase(first, last);
  const std::size_t changedAt = static_cast<std::size_t>(kept - starts_.begin());
  if (added != removed) {
    for (auto it = kept; it != starts_.end(); ++it) {
      *it = static_cast<std::uint32_t>(*it - removed + added);
    }
  }
  std::vector<std::uint32_t> found;
  FindStarts(from, newEnd, length, read, found);
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(changedAt), found.begin(),
                 found.end());

  if (currentNow && std::binary_search(starts_.begin(), starts_.end(), *currentNow)) {
    current_ = static_cast<std::uint32_t>(*currentNow);
  } else {
    MakeCurrentFirstFrom(at);
  }
}

void ViewMatches::Clear() {
  needle_ = ViewNeedle();
  length_ = 0;
  starts_.clear();
  current_.reset();
}

std::optional<std::size_t> ViewMatches::CurrentIndex() const {
  if (!current_) return std::nullopt;
  return static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), *current_) -
                                  starts_.begin());
}

std::optional<std::size_t> ViewMatches::CurrentStart() const {
  if (!current_) return std::nullopt;
  return *current_;
}

void ViewMatches::StepForward() {
  if (starts_.empty()) return;
  const std::size_t index = CurrentIndex() ? (*CurrentIndex() + 1) % starts_.size() : 0;
  current_ = starts_[index];
}

void ViewMatches::StepBack() {
  if (starts_.empty()) return;
  const std::size_t count = starts_.size();
  const std::size_t index = CurrentIndex() ? (*CurrentIndex() + count - 1) % count : count - 1;
  current_ = starts_[index];
}

void ViewMatches::FindStarts(std::size_t from, std::size_t to, std::size_t length,
                             const Reader& read, std::vector<std::uint32_t>& out) const {
  ForEachMatchIn(from, to, length, needle_, read, [&out](const ViewMatch& match) {
    out.push_back(static_cast<std::uint32_t>(match.start));
  });
}

void ViewMatches::MakeCurrentFirstFrom(std::size_t position) {
  if (starts_.empty()) {
    current_.reset();
    return;
  }
  const auto it = std::lower_bound(starts_.begin(), starts_.end(), position);
  current_ = it != starts_.end() ? *it : starts_.front();
}

}  // namespace kestra::codec
