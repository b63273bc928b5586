// The send-page rules on plain byte strings: moves, the hex toggle with its
// guard, the bytes a page stands for and the save dialog's ".txt" rule.
#include "ui/terminal/page_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kestra::ui::terminal {
namespace {

const std::string kCrLf = "\r\n";

TEST(PageRules, LabelCountsFromOne) {
  EXPECT_EQ(PageLabel(0), "第( 1 )页  共( 20 )页");
  EXPECT_EQ(PageLabel(19), "第( 20 )页  共( 20 )页");
}

// The window passes the label's format in the interface's language: %1 the
// page from 1, %2 the count, wherever the format puts them.
TEST(PageRules, LabelFillsAGivenFormat) {
  struct Case {
    int page;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {0, "Page %1 of %2", "Page 1 of 20"},
      {19, "Page %1 of %2", "Page 20 of 20"},
      {4, "%2 pages, this is %1", "20 pages, this is 5"},
      {0, "100% page %1", "100% page 1"},
      {0, "%3 %1%", "%3 1%"},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageLabel(c.page, c.format), c.expected) << c.format;
  }
}

struct CheckCase {
  std::string text;
  HexCheck expected;
};

TEST(PageRules, CheckHexSortsTypedHex) {
  const CheckCase cases[] = {
      {"", HexCheck::kOk},
      {"41 4", HexCheck::kOk},
      {"01 02 03", HexCheck::kOk},
      {"1" + kCrLf + "2", HexCheck::kOk},
      {"123", HexCheck::kGroupTooLong},
      {"12 G1", HexCheck::kIllegalCharacter},
      {"0x41", HexCheck::kIllegalCharacter},
  };
  for (const CheckCase& c : cases) EXPECT_EQ(CheckHex(c.text), c.expected) << c.text;
}

struct MoveCase {
  const char* name;
  bool hexView;
  std::string typed;
  HexCheck refusal;
};

// A move in hex view refuses text NormalizeHex refuses, and then changes
// nothing at all: page, stored texts and the remembered file name stay.
TEST(PageRules, RefusedMoveKeepsEverything) {
  const MoveCase cases[] = {
      {"too long", true, "123", HexCheck::kGroupTooLong},
      {"illegal", true, "4G", HexCheck::kIllegalCharacter},
  };
  for (const MoveCase& c : cases) {
    for (bool forward : {true, false}) {
      SendPages pages;
      pages.CurrentPage = 5;
      pages.PageFileName = "/tmp/page.txt";
      const PageMove move =
          forward ? NextPage(pages, c.typed, c.hexView) : PreviousPage(pages, c.typed, c.hexView);
      EXPECT_FALSE(move.moved) << c.name;
      EXPECT_EQ(move.refusal, c.refusal) << c.name;
      EXPECT_EQ(pages.CurrentPage, 5) << c.name;
      EXPECT_EQ(pages.PageFileName, "/tmp/page.txt") << c.name;
      EXPECT_EQ(pages.PageText[5], "") << c.name;
    }
  }
}

TEST(PageRules, MovesStopAtTheEndsButForgetTheFileName) {
  SendPages last;
  last.CurrentPage = 19;
  last.PageFileName = "a.txt";
  EXPECT_FALSE(NextPage(last, "x", false).moved);
  EXPECT_EQ(last.CurrentPage, 19);
  EXPECT_EQ(last.PageFileName, "");
  EXPECT_EQ(last.PageText[19], "");  // nothing stored either

  SendPages first;
  first.PageFileName = "a.txt";
  EXPECT_FALSE(PreviousPage(first, "x", false).moved);
  EXPECT_EQ(first.CurrentPage, 0);
  EXPECT_EQ(first.PageFileName, "");
}

TEST(PageRules, HexTextIsStoredAsTypedAndConvertedOnlyForTheTextView) {
  SendPages pages;
  PageMove move = NextPage(pages, "41 4", true);
  ASSERT_TRUE(move.moved);
  EXPECT_EQ(pages.PageText[0], "41 4");
  EXPECT_EQ(pages.PageIsHex[0], 1);
  EXPECT_EQ(move.editorText, "");

  // Back in hex view: exactly as typed.
  move = PreviousPage(pages, "", true);
  EXPECT_EQ(move.editorText, "41 4");

  // Back in text view: normalized (41 04) and turned into escapes.
  NextPage(pages, "41 4", true);
  move = PreviousPage(pages, "", false);
  EXPECT_EQ(move.editorText, "A<\\x04>");
  EXPECT_EQ(pages.PageIsHex[0], 0);
}

TEST(PageRules, TextPageShownInHexViewIsConvertedAndMarked) {
  SendPages pages;
  NextPage(pages, "<\\x02>v", false);
  const PageMove move = PreviousPage(pages, "", true);
  EXPECT_EQ(move.editorText, "02 76 ");
  EXPECT_EQ(pages.PageIsHex[0], 1);
}

TEST(PageRules, PagesKeepTheirOwnTexts) {
  SendPages pages;
  std::string editor;
  for (int i = 0; i < kPageCount - 1; ++i) {
    const PageMove move = NextPage(pages, "page " + std::to_string(i), false);
    ASSERT_TRUE(move.moved);
    editor = move.editorText;
  }
  EXPECT_EQ(pages.CurrentPage, 19);
  for (int i = kPageCount - 2; i >= 0; --i) {
    const PageMove move = PreviousPage(pages, editor, false);
    EXPECT_EQ(move.editorText, "page " + std::to_string(i));
    editor = move.editorText;
  }
}

struct ToggleCase {
  const char* name;
  std::string editor;
  bool ticked;
  ToggleOutcome::Kind kind;
  std::string result;
  HexCheck refusal;
  int pageIsHex;  // PageIsHex of the current page afterwards
  int guard;
};

TEST(PageRules, ToggleHexView) {
  const ToggleCase cases[] = {
      {"text to hex", "A<\\x0d>" + kCrLf, true, ToggleOutcome::kConverted, "41 0D " + kCrLf,
       HexCheck::kOk, 1, 0},
      {"hex to text", "02 4c 0d", false, ToggleOutcome::kConverted, "<\\x02>L<\\x0D>",
       HexCheck::kOk, 0, 0},
      {"hex to text, CR LF pair", "41 0D 0A 42", false, ToggleOutcome::kConverted,
       "A" + kCrLf + "B", HexCheck::kOk, 0, 0},
      {"empty editor", "", false, ToggleOutcome::kEmpty, "", HexCheck::kOk, 1, 0},
      {"group too long", "123", false, ToggleOutcome::kRefused, "", HexCheck::kGroupTooLong, 1, 1},
      {"illegal", "GG", false, ToggleOutcome::kRefused, "", HexCheck::kIllegalCharacter, 1, 1},
  };
  for (const ToggleCase& c : cases) {
    SendPages pages;
    pages.CurrentPage = 3;
    pages.PageIsHex[3] = 1;
    const ToggleOutcome outcome = ToggleHexView(pages, c.editor, c.ticked);
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_EQ(outcome.editorText, c.result) << c.name;
    EXPECT_EQ(outcome.refusal, c.refusal) << c.name;
    EXPECT_EQ(pages.PageIsHex[3], c.pageIsHex) << c.name;
    EXPECT_EQ(pages.HexToggleGuard, c.guard) << c.name;
  }
}

TEST(PageRules, GuardSwallowsExactlyTheReTick) {
  SendPages pages;
  ASSERT_EQ(ToggleHexView(pages, "123", false).kind, ToggleOutcome::kRefused);
  // The window ticks the box again; that change must not convert "123".
  const ToggleOutcome reTick = ToggleHexView(pages, "123", true);
  EXPECT_EQ(reTick.kind, ToggleOutcome::kIgnored);
  EXPECT_EQ(pages.HexToggleGuard, 2);
  // 2 counts as 0: the next real change converts again.
  EXPECT_EQ(ToggleHexView(pages, "41", false).kind, ToggleOutcome::kConverted);
  EXPECT_EQ(pages.HexToggleGuard, 0);
}

struct BytesCase {
  const char* name;
  std::string editor;
  bool hexView;
  HexCheck check;
  std::string bytes;
};

TEST(PageRules, EditorTextToPageBytes) {
  const BytesCase cases[] = {
      {"STX L CR", "<\\x02>L<\\x0D>", false, HexCheck::kOk, "\x02L\r"},
      {"line break", "A" + kCrLf + "B", false, HexCheck::kOk, "A\r\nB"},
      {"empty", "", false, HexCheck::kOk, ""},
      {"hex", "02 4C 0D ", true, HexCheck::kOk, "\x02L\r"},
      {"hex lower case, single digits", "1 2b ff", true, HexCheck::kOk, "\x01\x2B\xFF"},
      {"hex with NUL", "00 41", true, HexCheck::kOk, std::string("\0A", 2)},
      {"hex too long", "123", true, HexCheck::kGroupTooLong, ""},
      {"hex illegal", "4X", true, HexCheck::kIllegalCharacter, ""},
  };
  for (const BytesCase& c : cases) {
    const PageBytes page = EditorTextToPageBytes(c.editor, c.hexView);
    EXPECT_EQ(page.check, c.check) << c.name;
    EXPECT_EQ(page.bytes, c.bytes) << c.name;
  }
}

TEST(PageRules, OpenedBytesInEitherView) {
  const std::string bytes = "\x02L\r";
  EXPECT_EQ(PageBytesToEditorText(bytes, true), "02 4C 0D ");
  EXPECT_EQ(PageBytesToEditorText(bytes, false), "<\\x02>L<\\x0D>");
  // Saving what was opened writes the same bytes again, in both views.
  for (bool hex : {true, false}) {
    EXPECT_EQ(EditorTextToPageBytes(PageBytesToEditorText(bytes, hex), hex).bytes, bytes);
  }
}

struct TxtCase {
  std::string chosen;
  bool textFilter;
  std::string written;
};

TEST(PageRules, TxtRuleOfTheSaveDialogs) {
  const TxtCase cases[] = {
      {"/tmp/Labels/MyPage", true, "/tmp/Labels/mypage.txt"},
      {"/tmp/Labels/MyPage.TXT", true, "/tmp/Labels/mypage.txt"},
      {"/tmp/a.txt", true, "/tmp/a.txt"},
      {"/tmp/a.txt.bak", true, "/tmp/a.txt.bak.txt"},
      {"/tmp/标签A", true, "/tmp/标签a.txt"},
      {"/tmp/Labels/MyPage", false, "/tmp/Labels/MyPage"},
      {"/tmp/Labels/MyPage.BIN", false, "/tmp/Labels/MyPage.BIN"},
  };
  for (const TxtCase& c : cases)
    EXPECT_EQ(ApplyTxtRule(c.chosen, c.textFilter), c.written) << c.chosen;
}

TEST(PageRules, ControlCharacterTexts) {
  EXPECT_EQ(ControlCharText(ControlChar::kSoh, false), "<\\x01>");
  EXPECT_EQ(ControlCharText(ControlChar::kStx, false), "<\\x02>");
  EXPECT_EQ(ControlCharText(ControlChar::kCr, false), "<\\x0D>");
  EXPECT_EQ(ControlCharText(ControlChar::kSoh, true), "01 ");
  EXPECT_EQ(ControlCharText(ControlChar::kStx, true), "02 ");
  EXPECT_EQ(ControlCharText(ControlChar::kCr, true), "0D ");
}

TEST(PageRules, ReceivePaneConversionsAndSave) {
  std::string pane = "OK<\\x0D>" + kCrLf;
  ASSERT_TRUE(ConvertReceivePane(pane, true));
  EXPECT_EQ(pane, "4F 4B 0D " + kCrLf);
  EXPECT_EQ(ReceivePaneBytes(pane, true), "OK\r\r\n");
  ASSERT_TRUE(ConvertReceivePane(pane, false));
  EXPECT_EQ(pane, "OK<\\x0D>" + kCrLf);
  EXPECT_EQ(ReceivePaneBytes(pane, false), "OK\r\r\n");

  std::string empty;
  EXPECT_TRUE(ConvertReceivePane(empty, false));
  EXPECT_EQ(empty, "");

  // Hex the pane cannot read back: the pane keeps it, and a save keeps it too.
  std::string odd = "123";
  EXPECT_FALSE(ConvertReceivePane(odd, false));
  EXPECT_EQ(odd, "123");
  EXPECT_EQ(ReceivePaneBytes(odd, true), "123");
}

}  // namespace
}  // namespace kestra::ui::terminal
