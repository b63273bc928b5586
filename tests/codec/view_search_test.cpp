// Finding text and bytes in the receive pane's two views, case by case, and
// the matches of a text that keeps changing, against a search of the whole
// text after every change.
#include "codec/view_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kestra::codec {
namespace {

// A soft break of the editor as its text holds it.
const std::u16string kSoft = u"\u200B\n";

std::string Shown(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Twelve chars leave room for the six characters of one escape and the terminator, since a
      // char16_t never needs more than four hex digits.
      char escape[12];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

// ---- What the technician typed ----

struct TypedHex {
  std::u16string typed;
  // Each expected byte is one char16_t of the same value, so 0xFF and 0x00 appear as u"\xFF" and
  // an embedded NUL.
  std::optional<std::u16string> bytes;  // nullopt: not hex bytes
};

void PrintTo(const TypedHex& c, std::ostream* os) {
  *os << Shown(c.typed);
}

class HexNeedleTest : public ::testing::TestWithParam<TypedHex> {};
TEST_P(HexNeedleTest, ReadsPairsOfDigits) {
  // Whether a needle exists is compared before its units, so a wrong nullopt fails here instead of
  // dereferencing an empty optional below.
  const std::optional<ViewNeedle> needle = ViewNeedle::HexBytes(GetParam().typed);
  ASSERT_EQ(needle.has_value(), GetParam().bytes.has_value());
  if (!needle) return;
  EXPECT_TRUE(needle->LooksForBytes());
  EXPECT_EQ(needle->Units(), *GetParam().bytes);
}
// Blanks, tabs and U+3000 around or between pairs are skipped, and blank input gives an empty byte
// needle; a blank inside a pair, a comma, a 0x prefix, a lone digit or a full-width digit make the
// typing not hex bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexNeedleTest,
    ::testing::Values(TypedHex{u"1B 40", u"\x1B\x40"}, TypedHex{u"1b40", u"\x1B\x40"},
                      TypedHex{u"  1B40  0d0A ", u"\x1B\x40\x0D\x0A"},
                      TypedHex{u"ff\t00", std::u16string{u"\xFF\0", 2}},
                      TypedHex{u"1B\u300040", u"\x1B\x40"},  // the full-width blank
                      TypedHex{u"", u""}, TypedHex{u"   ", u""}, TypedHex{u"1", std::nullopt},
                      TypedHex{u"1B4", std::nullopt}, TypedHex{u"1 B", std::nullopt},
                      TypedHex{u"G0", std::nullopt}, TypedHex{u"0x1B", std::nullopt},
                      TypedHex{u"1B,40", std::nullopt}, TypedHex{u"\uFF11B", std::nullopt}));

// Only ASCII letters are lowered, so 标签Ä stays as typed, and U+200B marks are removed; a needle
// holding nothing but marks is empty, like a default-constructed one.
TEST(TextNeedle, FoldsAsciiLettersAndDropsSoftBreakMarks) {
  EXPECT_EQ(ViewNeedle::Text(u"OK Label").Units(), u"ok label");
  EXPECT_EQ(ViewNeedle::Text(u"\u200B<\\X1B>").Units(), u"<\\x1b>");
  EXPECT_EQ(ViewNeedle::Text(u"标签Ä").Units(), u"标签Ä");  // ASCII only
  EXPECT_FALSE(ViewNeedle::Text(u"x").LooksForBytes());
  EXPECT_TRUE(ViewNeedle::Text(u"\u200B").Empty());
  EXPECT_TRUE(ViewNeedle().Empty());
}

// ---- Finding in one view ----

struct Finding {
  std::u16string view;
  std::u16string typed;
  // True reads typed as hex bytes through NeedleOf, false as plain text.
  bool hex;
  // Half-open ranges of view units in the order FindInView returns them: "OK" at 0 is {0, 2}.
  std::vector<ViewMatch> expected;
};

void PrintTo(const Finding& c, std::ostream* os) {
  *os << (c.hex ? "bytes " : "text ") << Shown(c.typed) << " in " << Shown(c.view);
}

// A hex typing that does not parse fails the test and is replaced by an empty needle, which the
// cases show finds nothing, so the remaining checks still run.
ViewNeedle NeedleOf(const std::u16string& typed, bool hex) {
  if (!hex) return ViewNeedle::Text(typed);
  std::optional<ViewNeedle> needle = ViewNeedle::HexBytes(typed);
  EXPECT_TRUE(needle.has_value()) << Shown(typed);
  return needle.value_or(ViewNeedle());
}

class FindInViewTest : public ::testing::TestWithParam<Finding> {};
TEST_P(FindInViewTest, FindsEveryMatch) {
  const Finding& c = GetParam();
  const std::vector<ViewMatch> found = FindInView(c.view, NeedleOf(c.typed, c.hex));
  // Sizes are asserted first so the index loop never reads past the shorter vector.
  ASSERT_EQ(found.size(), c.expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].start, c.expected[i].start) << i;
    EXPECT_EQ(found[i].end, c.expected[i].end) << i;
  }
}

// Matches may overlap and may run across soft breaks, whose two units count inside the range: "bc"
// in "AB", U+200B, "\n", "CD" spans 1 to 5. A typed \n matches U+2029 but not the \n of a soft
// break, and three soft breaks, six units, between a and b are more than a match may skip.
INSTANTIATE_TEST_SUITE_P(
    Text, FindInViewTest,
    ::testing::Values(
        Finding{u"ok OK Ok", u"OK", false, {{0, 2}, {3, 5}, {6, 8}}},
        Finding{u"aaaa", u"aa", false, {{0, 2}, {1, 3}, {2, 4}}},  // overlapping too
        Finding{u"AB" + kSoft + u"CD", u"bc", false, {{1, 5}}},    // across a soft break
        Finding{kSoft + u"ab", u"AB", false, {{2, 4}}}, Finding{u"\n" + kSoft, u"b", false, {}},
        Finding{u"打印标签 标签", u"标签", false, {{2, 4}, {5, 7}}},
        Finding{u"<\\x1B>@<\\x1b>", u"<\\X1B>", false, {{0, 6}, {7, 13}}},
        Finding{u"A\u2029B", u"a\nb", false, {{0, 3}}},                  // a paragraph is a line
        Finding{u"A" + kSoft + u"B", u"a\nb", false, {}},                // a soft break is no line
        Finding{u"A" + kSoft + kSoft + kSoft + u"B", u"ab", false, {}},  // longer than MaxSpan
        Finding{u"abc", u"abcd", false, {}}, Finding{u"abc", u"", false, {}},
        Finding{u"", u"a", false, {}}));

// The view shows each byte as two digits and a blank, and a match ends after the last pair's
// digits: "1B40" in "1B 40 0D " is 0 to 5. A line break stands for 0D 0A, so 0D0A matches the \n
// alone (6 to 7) and a needle may begin at its 0A, as 0A 40 from 6 to 9. Matches start only at
// pairs, and a lone digit such as the "4" in "1B 4 40" breaks a run.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FindInViewTest,
    ::testing::Values(Finding{u"1B 40 0D ", u"1b40", true, {{0, 5}}},
                      Finding{u"1b 40 ", u"1B 40", true, {{0, 5}}},
                      // CR LF shows as a line break; bytes that arrived apart as pairs.
                      Finding{u"41 0D \n40 ", u"0D 0A", true, {{6, 7}}},
                      Finding{u"41 0D \n40 ", u"0D0D0A", true, {{3, 7}}},
                      Finding{u"41 0D \n40 ", u"0A 40", true, {{6, 9}}},
                      Finding{u"41 0D \u202940 ", u"0A 40", true, {{6, 9}}},
                      Finding{u"0D 0A 41 ", u"0d0a", true, {{0, 5}}},
                      Finding{u"0D\r\n", u"0D0D0A", true, {{0, 4}}},
                      // Across a soft break, also one inside a pair.
                      Finding{u"1B " + kSoft + u"40 ", u"1B40", true, {{0, 7}}},
                      Finding{u"1" + kSoft + u"B 40 ", u"1B40", true, {{0, 7}}},
                      Finding{u"00 00 00 ", u"0000", true, {{0, 5}, {3, 8}}},
                      Finding{u"31 B4 0D ", u"1B40", true, {}},  // never between pairs
                      Finding{u"1B x 40 ", u"1B40", true, {}},   // nothing runs across other text
                      Finding{u"1B 4", u"1B40", true, {}}, Finding{u"1B 40", u"", true, {}},
                      Finding{u"1B 4 40 1B 40 ", u"1B40", true, {{8, 13}}}));

// ---- A text that changes while it is looked at ----

class ChangingText {
 public:
  // Holds the text a ViewMatches follows and hands out the reader the matches pull slices through,
  // counting each read so a test can see how much text had to be looked at again.
  explicit ChangingText(std::u16string text) : text_(std::move(text)) {}

  ViewMatches::Reader Reader() {
    // The lambda captures this and returns a view into text_, so a reader must not outlive its
    // ChangingText and a slice is valid only until the next Replace.
    return [this](std::size_t from, std::size_t to) {
      // ViewMatches must ask only for ordered ranges inside the current text; a request outside
      // them is reported at the read itself.
      EXPECT_LE(from, to);
      EXPECT_LE(to, text_.size());
      ++reads_;
      return std::u16string_view(text_).substr(from, to - from);
    };
  }
  void Replace(ViewMatches& matches, std::size_t at, std::size_t removed,
               const std::u16string& added) {
    // The text changes first and only then are the matches told, with the new total size, because
    // Update reads the changed text through the reader.
    text_.replace(at, removed, added);
    matches.Update(at, removed, added.size(), text_.size(), Reader());
  }
  const std::u16string& Text() const { return text_; }
  int Reads() const { return reads_; }

 private:
  std::u16string text_;
  int reads_ = 0;
};

// The reference answer: a whole-text FindInView reduced to start positions, so it compares
// directly with ViewMatches::Starts().
std::vector<std::uint32_t> StartsOf(const std::u16string& text, const ViewNeedle& needle) {
  std::vector<std::uint32_t> starts;
  for (const ViewMatch& m : FindInView(text, needle)) {
    starts.push_back(static_cast<std::uint32_t>(m.start));
  }
  return starts;
}

TEST(ViewMatches, ReceivedTextAddsMatchesAndKeepsTheCurrentOne) {
  ChangingText text(u"OK\nERR\nOK\n");
  ViewMatches matches;
  // Search takes the needle, the text size, a caret position and the reader; "ok" folds to match
  // "OK" at 0 and 7.
  matches.Search(ViewNeedle::Text(u"ok"), text.Text().size(), 4, text.Reader());
  EXPECT_EQ(matches.Count(), 2u);
  EXPECT_EQ(matches.CurrentStart(), 7u);  // the first at or after 4
  EXPECT_EQ(matches.CurrentIndex(), 1u);

  // Appending at the end adds matches at 10 and 13, both after the current one, so its index and
  // start stay 1 and 7.
  text.Replace(matches, text.Text().size(), 0, u"OK\nOK\n");
  EXPECT_EQ(matches.Count(), 4u);
  EXPECT_EQ(matches.CurrentStart(), 7u);
  EXPECT_EQ(matches.CurrentIndex(), 1u);
  // A match cut in two by the chunks the text arrived in.
  text.Replace(matches, text.Text().size(), 0, u"o");
  EXPECT_EQ(matches.Count(), 4u);
  text.Replace(matches, text.Text().size(), 0, u"k");
  EXPECT_EQ(matches.Count(), 5u);
  EXPECT_EQ(matches.CurrentStart(), 7u);
}

TEST(ViewMatches, DroppedOldestTextTakesItsMatchesAndTheCurrentOneAlong) {
  ChangingText text(u"OK 1\nOK 2\nOK 3\n");
  ViewMatches matches;
  matches.Search(ViewNeedle::Text(u"ok"), text.Text().size(), 0, text.Reader());
  ASSERT_EQ(matches.Count(), 3u);
  // Searching from 0 made the match at 0 current; one step moves to 5.
  matches.StepForward();
  EXPECT_EQ(matches.CurrentStart(), 5u);

  // Removing units 0 to 10 deletes the matches at 0 and 5, the current one among them, and shifts
  // the one at 10 down to 0.
  text.Replace(matches, 0, 10, u"");  // the two oldest lines
  EXPECT_EQ(matches.Starts(), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(matches.CurrentStart(), 0u) << "the first one left";
  EXPECT_EQ(matches.CurrentIndex(), 0u);

  text.Replace(matches, 0, text.Text().size(), u"");
  EXPECT_EQ(matches.Count(), 0u);
  // With no matches both CurrentStart and CurrentIndex are empty optionals, not zero.
  EXPECT_FALSE(matches.CurrentStart());
  EXPECT_FALSE(matches.CurrentIndex());
  text.Replace(matches, 0, 0, u"x ok");
  EXPECT_EQ(matches.CurrentStart(), 2u) << "the first match to arrive becomes current";
}

TEST(ViewMatches, CurrentOneSurvivesADropBeforeIt) {
  ChangingText text(u"OK 1\nOK 2\nOK 3\n");
  ViewMatches matches;
  // Matches are at 0, 5 and 10; searching from 10 makes the third current.
  matches.Search(ViewNeedle::Text(u"ok"), text.Text().size(), 10, text.Reader());
  ASSERT_EQ(matches.CurrentStart(), 10u);
  // Dropping the first line removes only the match at 0, so the current one moves from 10 to 5 and
  // its index from 2 to 1.
  text.Replace(matches, 0, 5, u"");
  EXPECT_EQ(matches.CurrentStart(), 5u);
  EXPECT_EQ(matches.CurrentIndex(), 1u);
}

TEST(ViewMatches, StepsRoundInBothDirections) {
  ChangingText text(u"a a a");
  ViewMatches matches;
  // "a a a" has matches at 0, 2 and 4, so each start is twice its index.
  matches.Search(ViewNeedle::Text(u"a"), text.Text().size(), 0, text.Reader());
  struct Step {
    bool forward;
    std::size_t index;
  };
  // Steps wrap: forward from the last match goes to index 0, back from index 0 goes to the last.
  const Step steps[] = {{true, 1},  {true, 2},  {true, 0}, {false, 2},
                        {false, 1}, {false, 0}, {false, 2}};
  for (const Step& step : steps) {
    if (step.forward) {
      matches.StepForward();
    } else {
      matches.StepBack();
    }
    EXPECT_EQ(matches.CurrentIndex(), step.index);
    EXPECT_EQ(matches.CurrentStart(), step.index * 2);
  }
  // With no matches, stepping either way leaves no current index.
  ViewMatches none;
  none.StepForward();
  none.StepBack();
  EXPECT_FALSE(none.CurrentIndex());
}

TEST(ViewMatches, CountsThatDoNotAddUpMeanANewSearch) {
  ChangingText text(u"ab ab");
  ViewMatches matches;
  matches.Search(ViewNeedle::Text(u"ab"), text.Text().size(), 0, text.Reader());
  // An editor replacing its whole text reports its closing paragraph mark as
  // removed and added too.
  const std::u16string replacement = u"ab ab ab";
  const std::size_t old = text.Text().size();
  // A separate ChangingText holds the replaced text, since Update reads the new text through
  // whatever reader it is given.
  ChangingText after(replacement);
  // Six units removed from a text of five cannot be applied to the kept starts; the expected
  // starts 0, 3 and 6 are those of a whole search of the new text.
  matches.Update(0, old + 1, replacement.size() + 1, replacement.size(), after.Reader());
  EXPECT_EQ(matches.Starts(), (std::vector<std::uint32_t>{0, 3, 6}));
}

TEST(ViewMatches, AChangeIsSearchedAgainOnlyAroundItself) {
  std::u16string big;
  // 20000 copies of a nine-unit pattern give 180000 units and one "1B40" match per copy.
  for (int i = 0; i < 20000; ++i) big += u"1B 40 0D ";
  ChangingText text(big);
  ViewMatches matches;
  matches.Search(*ViewNeedle::HexBytes(u"1B40"), text.Text().size(), 0, text.Reader());
  EXPECT_EQ(matches.Count(), 20000u);
  const int readsBefore = text.Reads();
  text.Replace(matches, text.Text().size(), 0, u"1B 40 ");
  EXPECT_EQ(matches.Count(), 20001u);
  // One read for the append: Update reads a single slice around the change rather than the whole
  // text, yet still finds the new match at 180000.
  EXPECT_EQ(text.Reads(), readsBefore + 1);
}

// Random changes in random places (the caret may stand anywhere in the pane,
// and the oldest text goes in whole lines), each checked against a search of
// the whole text: the matches kept up to date must be exactly those.
struct Alphabet {
  const char* name;
  // Pieces that random texts and insertions are built from, so soft breaks, line breaks, U+2029,
  // stray digits and letters land inside and around matches.
  std::vector<std::u16string> pieces;
  // Each typed needle is run through its own text and its own 400 changes.
  std::vector<std::u16string> typed;
  bool hex;
};

class ViewMatchesChangesTest : public ::testing::TestWithParam<Alphabet> {};
TEST_P(ViewMatchesChangesTest, StayThoseOfAWholeSearch) {
  const Alphabet& alphabet = GetParam();
  // A fixed seed makes every run the same sequence of changes, so a failure can be replayed.
  std::mt19937 random(20240531);
  // Uniform in 0 to count - 1; every call passes a count of at least 1.
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  auto pieces = [&](std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += alphabet.pieces[pick(alphabet.pieces.size())];
    return text;
  };
  for (const std::u16string& typed : alphabet.typed) {
    const ViewNeedle needle = NeedleOf(typed, alphabet.hex);
    ChangingText text(pieces(40));
    ViewMatches matches;
    matches.Search(needle, text.Text().size(), 0, text.Reader());
    for (int change = 0; change < 400; ++change) {
      const std::size_t size = text.Text().size();
      // at ranges over 0 to size, so insertions at the very end happen too.
      const std::size_t at = pick(size + 1);
      // Every third change also removes up to 8 units, bounded by what follows at; when change % 5
      // == 4 nothing is added, giving pure deletions and, with nothing removed either, changes
      // that change nothing.
      const std::size_t removed =
          change % 3 == 0 ? pick(std::min<std::size_t>(size - at, 8) + 1) : 0;
      const std::u16string added = change % 5 == 4 ? std::u16string() : pieces(pick(6) + 1);
      text.Replace(matches, at, removed, added);
      // The kept starts must equal a fresh whole search after every change, not only at the end.
      ASSERT_EQ(matches.Starts(), StartsOf(text.Text(), needle))
          << "change " << change << " for " << Shown(typed) << " in " << Shown(text.Text());
      // With matches there must be a current one whose index is in range and whose start agrees
      // with Starts(); without any, no current start.
      if (matches.Count() > 0) {
        ASSERT_TRUE(matches.CurrentIndex());
        ASSERT_LT(*matches.CurrentIndex(), matches.Count());
        ASSERT_EQ(matches.Starts()[*matches.CurrentIndex()], *matches.CurrentStart());
      } else {
        ASSERT_FALSE(matches.CurrentStart());
      }
      // Stepping now and then moves the current match away from the first, so later changes also
      // test keeping a current one further on.
      if (change % 7 == 0) matches.StepForward();
    }
  }
}

// The name generator makes the instances Views/ViewMatchesChangesTest.StayThoseOfAWholeSearch/text
// and .../hex.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewMatchesChangesTest,
    ::testing::Values(Alphabet{"text",
                               {u"a", u"b", u"A", u" ", u"\n", kSoft, u"ab", u"\u2029"},
                               {u"a", u"ab", u"aba", u"b a", u"aab"},
                               false},
                      Alphabet{
                          "hex",
                          {u"1B ", u"40 ", u"0D ", u"0A ", u"\n", kSoft, u"1", u"B", u" ", u"x"},
                          {u"1B", u"1B40", u"0D0A", u"0A1B", u"0D 0A 0D", u"4040"},
                          true}),
    [](const ::testing::TestParamInfo<Alphabet>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra::codec
