// The find bar of the receive pane, driven by keys as a technician uses it:
// Ctrl+F, typing, Enter and F3 with and without Shift, Esc; in the text and
// the hex view; while the pane goes on receiving and drops its oldest text.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "codec/escape_hex.h"
#include "terminal_fixture.h"
#include "ui/common/typed_key_filter.h"
#include "ui/terminal/receive_pane_search.h"

namespace kestra::ui::terminal::testing {
namespace {

// Counts calls to the beeper that SetUp installs. It is a namespace global, so SetUp zeroes it
// before each test and no test's count carries into the next.
int beeps = 0;
// Handed to ui::SetBeeper instead of a sound, so a test can check how many keys were refused, as
// the hex view test does after typing "xg".
void CountBeep() {
  ++beeps;
}

class ReceiveFindTest : public TerminalTest {
 protected:
  // The base SetUp runs first, then the counter is zeroed and swapped in. TearDown works in
  // reverse order, restoring the beeper before the base fixture is torn down.
  void SetUp() override {
    TerminalTest::SetUp();
    beeps = 0;
    // SetBeeper returns the beeper it replaces; keeping it lets TearDown put it back for whatever
    // runs after this test.
    previousBeeper = ui::SetBeeper(&CountBeep);
  }
  void TearDown() override {
    ui::SetBeeper(previousBeeper);
    TerminalTest::TearDown();
  }

  // The window with its receive pane shown, active, the caret in the send
  // page as after typing a command.
  TMainForm& WindowWithPane() {
    TMainForm& f = MakeForm();
    // The link is let read before the pane is shown, the same order the first test uses when it
    // opens the pane.
    LetTheLinkRead();
    Controls(f).showReceivePaneAction->trigger();
    f.activateWindow();
    // EXPECT rather than ASSERT because the helper returns a reference: a failure is recorded, but
    // the test still gets its window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    Controls(f).sendEditor->setFocus();
    // Focus moves through events, so the check waits until the send page reports it instead of
    // reading it once.
    EXPECT_TRUE(WaitFor([&] { return Controls(f).sendEditor->hasFocus(); }));
    return f;
  }

  // Bytes from the printer, as the receive worker hands them to the pane.
  void Receive(const std::string& bytes) {
    // The view decides the form the pane holds: the hex view goes through EscapesToHex and the
    // text view through BytesToEscapes. Each test therefore hands over raw bytes whatever view is
    // on; in the hex view, ESC followed by '@' shows as "1B 40".
    const bool hex = Controls(*form).receiveHexViewCheck->isChecked();
    form->InsertIntoReceivePane(hex ? codec::EscapesToHex(bytes) : codec::BytesToEscapes(bytes));
  }

  void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
  }
  QLineEdit* Field() { return Controls(*form).findEdit; }
  // As UTF-8, so a failure shows the words.
  std::string Count() { return Controls(*form).findCountLabel->text().toStdString(); }
  // Selecting all first makes the typed keys replace the field's text, so each call leaves exactly
  // the given text. keyClicks goes through the field's key handling, which is why refused
  // characters in the hex view beep.
  void Type(const QString& text) {
    Field()->selectAll();
    QTest::keyClicks(Field(), text);
  }

  // The highlights once the events of the moment have run.
  QList<QTextEdit::ExtraSelection> Highlights() {
    // Events are run twice so that anything posted during the first pass is also handled before
    // the selections are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return Controls(*form).receiveEditor->extraSelections();
  }
  static bool IsCurrent(const QTextEdit::ExtraSelection& s) {
    // Every match is an extra selection; the current one is told apart only by a background equal
    // to CurrentMatchColor.
    return s.format.background().color() == ReceivePaneSearch::CurrentMatchColor();
  }
  // The text of the current highlight; empty when there is none or more than one.
  QString CurrentHighlight() {
    // Counting the current highlights, rather than stopping at the first, lets a test notice two
    // matches marked current at once.
    QString text;
    int current = 0;
    for (const QTextEdit::ExtraSelection& s : Highlights()) {
      if (!IsCurrent(s)) continue;
      ++current;
      text = s.cursor.selectedText();
    }
    return current == 1 ? text : QString();
  }
  bool InSight(int position) {
    ChunkedTextEdit* pane = Controls(*form).receiveEditor;
    QTextCursor at(pane->document());
    at.setPosition(position);
    // QRect::contains with a rectangle needs the whole caret rectangle inside the viewport, so a
    // match half scrolled off counts as out of sight.
    return pane->viewport()->rect().contains(pane->cursorRect(at));
  }
  int CurrentHighlightStart() {
    // Returns the document position where the current match starts, or -1 when none is current;
    // for example, 3 for the second "A" in "A1 A2 A3".
    for (const QTextEdit::ExtraSelection& s : Highlights()) {
      if (IsCurrent(s)) return s.cursor.selectionStart();
    }
    return -1;
  }

  ui::Beeper previousBeeper = nullptr;
};

TEST_F(ReceiveFindTest, CtrlFOpensTheBarAboveTheShownPaneFromTheSendPage) {
  TMainForm& f = MakeForm();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  Controls(f).sendEditor->setFocus();
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(Controls(f).findBar->isVisible()) << "no pane, nothing to search";

  LetTheLinkRead();
  Controls(f).showReceivePaneAction->trigger();
  // Text already in the send page lets the test check that Ctrl+F types nothing into it.
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("<\\x02>k"));
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(Controls(f).findBar->isVisible());
  EXPECT_TRUE(Field()->hasFocus());
  EXPECT_EQ(SendText(), "<\\x02>k") << "Ctrl+F typed nothing into the page";
  // The bar's bottom edge lies at or above the editor's top edge, so the bar sits wholly above the
  // received text.
  EXPECT_LE(Controls(f).findBar->geometry().bottom(), Controls(f).receiveEditor->geometry().top());
  EXPECT_EQ(Controls(f).findBar->parentWidget(), Controls(f).receivePanel);
  EXPECT_EQ(Count(), "");
  // The tooltip says that English letter case is ignored.
  EXPECT_TRUE(Field()->toolTip().contains(QStringLiteral("不区分英文字母大小写")));
  EXPECT_FALSE(Controls(f).findNextButton->isEnabled());
}

TEST_F(ReceiveFindTest, TypingCountsAndHighlightsEveryMatchTheCurrentOneApart) {
  TMainForm& f = WindowWithPane();
  // "oK" matches "OK", "ok" and "Ok" but nothing in "ERR 5", so the label reads first of three,
  // and "OK" is current.
  Receive("OK\r\nERR 5\r\nok\r\nOk then\r\n");
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("oK"));
  EXPECT_EQ(Count(), "第1个，共3个");
  const QList<QTextEdit::ExtraSelection> shown = Highlights();
  ASSERT_EQ(shown.size(), 3);
  for (const QTextEdit::ExtraSelection& s : shown) {
    EXPECT_EQ(s.cursor.selectedText().toLower(), QStringLiteral("ok"));
  }
  EXPECT_EQ(CurrentHighlight(), QStringLiteral("OK"));
  EXPECT_EQ(PaneText(), "OK\r\nERR 5\r\nok\r\nOk then\r\n") << "the pane's text is untouched";

  // A term with no match shows the no-match text, removes every highlight and disables find next.
  // Clearing the field empties the label.
  Type(QStringLiteral("ERR 6"));
  EXPECT_EQ(Count(), "无匹配");
  EXPECT_TRUE(Highlights().isEmpty());
  EXPECT_FALSE(Controls(f).findNextButton->isEnabled());
  Field()->clear();
  EXPECT_EQ(Count(), "");
}

TEST_F(ReceiveFindTest, EnterF3AndTheButtonsGoRoundInBothDirections) {
  TMainForm& f = WindowWithPane();
  // Typing "a" matches at positions 0, 3 and 6.
  Receive("A1 A2 A3");
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("a"));
  struct Step {
    std::function<void()> press;
    const char* count;
    const char* current;
  };
  const Step steps[] = {
      {[&] { Key(Field(), Qt::Key_Return); }, "第2个，共3个", "A"},
      {[&] { Key(Field(), Qt::Key_F3); }, "第3个，共3个", "A"},
      {[&] { Key(Field(), Qt::Key_Enter); }, "第1个，共3个", "A"},  // the keypad's
      {[&] { Key(Field(), Qt::Key_Return, Qt::ShiftModifier); }, "第3个，共3个", "A"},
      {[&] { Key(Field(), Qt::Key_F3, Qt::ShiftModifier); }, "第2个，共3个", "A"},
      {[&] { Controls(f).findNextButton->click(); }, "第3个，共3个", "A"},
      {[&] { Controls(f).findPreviousButton->click(); }, "第2个，共3个", "A"},
      {[&] { Key(Controls(f).receiveEditor, Qt::Key_F3); }, "第3个，共3个", "A"},
  };
  // Traced through the steps: Return 0→3, F3 3→6, keypad Enter wraps 6→0, Shift+Return wraps 0→6,
  // Shift+F3 6→3, the next button 3→6, the previous button 6→3, and F3 pressed in the receive
  // editor 3→6.
  int expectedStart[] = {3, 6, 0, 6, 3, 6, 3, 6};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i].press();
    EXPECT_EQ(Count(), std::string(steps[i].count)) << i;
    EXPECT_EQ(CurrentHighlight(), QString::fromUtf8(steps[i].current)) << i;
    EXPECT_EQ(CurrentHighlightStart(), expectedStart[i]) << i;
  }
  EXPECT_EQ(Field()->text(), QStringLiteral("a")) << "Enter typed nothing";
}

TEST_F(ReceiveFindTest, TheCurrentMatchComesIntoSightAndTheCaretStays) {
  TMainForm& f = WindowWithPane();
  std::string lines;
  for (int i = 0; i < 3000; ++i) {
    lines += "line " + std::to_string(i) + (i == 1200 ? " TARGET" : "") + "\r\n";
  }
  Receive(lines);
  ChunkedTextEdit* pane = Controls(f).receiveEditor;
  const int caret = pane->textCursor().position();
  // characterCount includes the document's closing paragraph separator, so one less is the end
  // position: the caret sits after the last received character.
  ASSERT_EQ(caret, pane->document()->characterCount() - 1);
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("target"));
  EXPECT_EQ(Count(), "第1个，共1个");
  const int start = CurrentHighlightStart();
  ASSERT_GT(start, 0);
  EXPECT_TRUE(InSight(start));
  // Finding moves the view but not the caret, so newly received text is not inserted at the match.
  EXPECT_EQ(pane->textCursor().position(), caret) << "received text still goes in at the end";
  EXPECT_FALSE(pane->textCursor().hasSelection());
}

TEST_F(ReceiveFindTest, HexViewTakesBytes) {
  TMainForm& f = WindowWithPane();
  Controls(f).receiveHexViewCheck->setChecked(true);
  Receive(std::string("\x1B@A\r\nB\x1B", 7));
  // ESC is split from its '@' across two chunks, so the second "1B 40" exists only once both
  // chunks are in.
  Receive("@");  // 1B 40 in two chunks
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Field()->toolTip().contains(QStringLiteral("1B 40")));
  struct Case {
    const char* typed;
    const char* count;
  };
  // Blanks and letter case in typed hex are ignored, since "1b40" and "1B 40" both find two. A
  // match may cross a line break, as "410d0a42" does. An odd digit count or a byte split by a
  // blank shows the not-hex-bytes text.
  const Case cases[] = {{"1b40", "第1个，共2个"},     {"1B 40", "第1个，共2个"},
                        {"0D 0A", "第1个，共1个"},    {"410d0a42", "第1个，共1个"},
                        {"40 41", "第1个，共1个"},    {"1B4", "不是16进制字节"},
                        {"1B 4 0", "不是16进制字节"}, {"42 42", "无匹配"}};
  for (const Case& c : cases) {
    Type(QString::fromUtf8(c.typed));
    EXPECT_EQ(Count(), std::string(c.count)) << c.typed;
  }
  Type(QStringLiteral("0D0A"));
  EXPECT_EQ(CurrentHighlight().size(), 1) << "the line break, one character";
  Type(QStringLiteral("1b40"));
  // The current highlight covers the pane's own hex text, blank included, though the term was
  // typed without one.
  EXPECT_EQ(CurrentHighlight(), QStringLiteral("1B 40"));
  Key(Field(), Qt::Key_Return);
  EXPECT_EQ(Count(), "第2个，共2个");
  EXPECT_EQ(beeps, 0) << "Enter steps, as in the text view";

  // Only hex digits and blanks can be typed; others beep.
  QTest::keyClicks(Field(), QStringLiteral("xg"));
  // Each refused character beeps once and leaves the field unchanged.
  EXPECT_EQ(Field()->text(), QStringLiteral("1b40"));
  EXPECT_EQ(beeps, 2);
}

TEST_F(ReceiveFindTest, TheFieldFollowsTheViewSwitch) {
  TMainForm& f = WindowWithPane();
  Receive(std::string("\x1B@OK\r\n\x1B@", 8));
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  // The escape, typed in lower case, still finds both ESC '@' pairs in the text view.
  Type(QStringLiteral("<\\x1b>@"));
  EXPECT_EQ(Count(), "第1个，共2个");
  Controls(f).receiveHexViewCheck->setChecked(true);
  // Switching views turns the term into the other view's notation and keeps the count and the
  // current match.
  EXPECT_EQ(Field()->text(), QStringLiteral("1B 40"));
  EXPECT_EQ(Count(), "第1个，共2个");
  EXPECT_EQ(CurrentHighlight(), QStringLiteral("1B 40"));
  Type(QStringLiteral("4F4B0D0A"));
  EXPECT_EQ(Count(), "第1个，共1个");
  Type(QStringLiteral("4F4B"));
  Controls(f).receiveHexViewCheck->setChecked(false);
  EXPECT_EQ(Field()->text(), QStringLiteral("OK"));
  EXPECT_EQ(Count(), "第1个，共1个");
  Type(QStringLiteral("1B 4"));  // no notation: the text stays as typed
  Controls(f).receiveHexViewCheck->setChecked(true);
  // Typed without escape notation, the term is plain characters, so the hex view shows their
  // codes: '1', 'B', blank, '4'.
  EXPECT_EQ(Field()->text(), QStringLiteral("31 42 20 34"));
}

TEST_F(ReceiveFindTest, ReceivingWhileOpenCountsOnAndKeepsTheCurrentMatchInSight) {
  TMainForm& f = WindowWithPane();
  std::string lines;
  for (int i = 0; i < 400; ++i)
    lines += "line " + std::to_string(i) + (i % 100 == 50 ? " OK" : "") + "\r\n";
  Receive(lines);
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("ok"));
  ASSERT_EQ(Count(), "第1个，共4个");
  // Moving to the second match lets the test check that the current index holds as matches arrive
  // after it.
  Key(Field(), Qt::Key_Return);
  ASSERT_EQ(Count(), "第2个，共4个");
  const int start = CurrentHighlightStart();
  ASSERT_TRUE(InSight(start));

  for (int i = 0; i < 200; ++i)
    Receive("more " + std::to_string(i) + (i % 50 == 0 ? " ok" : "") + "\r\n");
  EXPECT_EQ(Count(), "第2个，共8个");
  EXPECT_EQ(CurrentHighlightStart(), start);
  EXPECT_TRUE(InSight(start)) << "the view stayed on the match";
  EXPECT_TRUE(PaneText().ends_with("more 199\r\n")) << "received text went in at the end";

  // A match that arrives in two pieces counts once it is whole.
  Receive("o");
  // "o" alone is not a match yet; with "K\r\n" it becomes "oK", which counts as the ninth.
  EXPECT_EQ(Count(), "第2个，共8个");
  Receive("K\r\n");
  EXPECT_EQ(Count(), "第2个，共9个");
}

// The same through the receive worker, which reads the link on a thread of
// its own and hands each chunk to the window.
TEST_F(ReceiveFindTest, TheReceiveWorkerFeedsAnOpenBar) {
  TMainForm& f = WindowWithPane();
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("ok"));
  EXPECT_EQ(Count(), "无匹配");
  // The replies come through the worker thread, so the count is waited for rather than read at
  // once.
  for (int i = 0; i < 3; ++i) fakeLink.QueueReply("OK " + std::to_string(i) + "\r\n");
  EXPECT_TRUE(WaitFor([&] { return Count() == "第1个，共3个"; })) << Count();
  EXPECT_EQ(Highlights().size(), 3);
}

TEST_F(ReceiveFindTest, EscClosesFromTheFieldOrThePaneAndTheHighlightsGo) {
  TMainForm& f = WindowWithPane();
  Receive("OK OK\r\n");
  // "AB" lets the test check that Esc returns focus to the send page with its text intact, with
  // "C" going after them.
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("AB"));
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("ok"));
  ASSERT_EQ(Highlights().size(), 2);
  Key(Field(), Qt::Key_Escape);
  EXPECT_FALSE(Controls(f).findBar->isVisible());
  EXPECT_TRUE(Highlights().isEmpty());
  EXPECT_TRUE(Controls(f).sendEditor->hasFocus()) << "back to the page being typed";
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("C"));
  EXPECT_EQ(SendText(), "ABC");

  // Opened again it finds what it found before.
  Key(Controls(f).sendEditor, Qt::Key_F3);
  EXPECT_TRUE(Controls(f).findBar->isVisible());
  EXPECT_EQ(Count(), "第1个，共2个");
  Controls(f).receiveEditor->setFocus();
  // Esc pressed in the receive editor also closes the bar.
  Key(Controls(f).receiveEditor, Qt::Key_Escape);
  EXPECT_FALSE(Controls(f).findBar->isVisible());
  EXPECT_TRUE(Highlights().isEmpty());

  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Controls(f).findCloseButton->click();
  EXPECT_FALSE(Controls(f).findBar->isVisible());
  EXPECT_TRUE(Highlights().isEmpty());
}

TEST_F(ReceiveFindTest, TheSendPagesKeepTheirKeysWhileTheBarIsOpen) {
  TMainForm& f = WindowWithPane();
  Receive("OK\r\n");
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("ok"));
  Controls(f).sendEditor->setFocus();
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("X"));
  Key(Controls(f).sendEditor, Qt::Key_F3, Qt::ControlModifier);  // the CR item
  Key(Controls(f).sendEditor, Qt::Key_Escape);
  // Ctrl+F3 adds the "<\x0D>" item, Esc leaves the bar alone and Return adds a line break, all in
  // the page's own text.
  Key(Controls(f).sendEditor, Qt::Key_Return);
  EXPECT_EQ(SendText(), "X<\\x0D>\r\n");
  EXPECT_TRUE(Controls(f).findBar->isVisible()) << "Esc in the page is the page's";
  EXPECT_EQ(Count(), "第1个，共1个");
}

TEST_F(ReceiveFindTest, DroppedOldestTextTakesItsMatchesAlong) {
  TMainForm& f = WindowWithPane();
  // With an 8000-character limit and ten characters per line in the pane, about 800 lines fit.
  f.SetReceivePaneLimit(8000);
  auto lines = [](int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += "OK " + std::to_string(100000 + i) + "\r\n";
    return text;
  };
  Receive(lines(0, 400));  // 4000 characters
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  // "ok 1000" matches only OK 100000 to OK 100099; none of the later numbers, up to 101399, starts
  // with 1000.
  Type(QStringLiteral("ok 1000"));
  ASSERT_EQ(Count(), "第1个，共100个");  // 100000 to 100099
  Key(Field(), Qt::Key_Return);
  ASSERT_EQ(CurrentHighlight(), QStringLiteral("OK 1000"));
  ChunkedTextEdit* pane = Controls(f).receiveEditor;
  // Scrolled to the top, where those matches lie, the highlights are in place before the oldest
  // lines start to go.
  pane->verticalScrollBar()->setValue(0);
  ASSERT_FALSE(Highlights().isEmpty());

  for (int batch = 0; batch < 10; ++batch) {
    Receive(lines(400 + batch * 100, 100));
    ASSERT_LE(pane->document()->characterCount(), 8000);
    // The pane's own text, counted without regard to case, is the reference; after each batch the
    // label's total must equal it as old lines leave.
    const qsizetype inPane = pane->Text().count(QStringLiteral("ok 1000"), Qt::CaseInsensitive);
    const std::string count = Count();
    if (inPane == 0) {
      EXPECT_EQ(count, "无匹配") << batch;
    } else {
      EXPECT_TRUE(count.ends_with("共" + std::to_string(inPane) + "个")) << count;
    }
    // Every remaining highlight still covers "ok 1000" text, so none is left on text that moved
    // when the front was cut.
    for (const QTextEdit::ExtraSelection& s : Highlights()) {
      EXPECT_EQ(s.cursor.selectedText().toLower(), QStringLiteral("ok 1000")) << batch;
    }
  }
  EXPECT_EQ(f.StatusPanelText(1), "接收区已满，最早接收的数据已删除");
  EXPECT_EQ(Count(), "无匹配") << "every line with a match went";
  // The numbers 101390 to 101399 match "ok 10139"; they are the ten newest lines, so all are still
  // held.
  Type(QStringLiteral("ok 10139"));
  EXPECT_TRUE(Count().ends_with("共10个")) << Count();
}

TEST_F(ReceiveFindTest, ClearingOrHidingThePaneLeavesNoHighlight) {
  TMainForm& f = WindowWithPane();
  Receive("OK\r\n");
  Key(Controls(f).sendEditor, Qt::Key_F, Qt::ControlModifier);
  Type(QStringLiteral("ok"));
  ASSERT_EQ(Highlights().size(), 1);
  // Clearing drops every match and highlight, yet the open bar counts text that arrives afterward.
  Controls(f).clearReceivedButton->click();
  EXPECT_EQ(Count(), "无匹配");
  EXPECT_TRUE(Highlights().isEmpty());
  Receive("ok\r\n");
  EXPECT_EQ(Count(), "第1个，共1个");
  EXPECT_EQ(Highlights().size(), 1);

  Controls(f).showReceivePaneAction->trigger();  // hides the pane
  // isVisibleTo asks whether the bar would show together with the form, so hiding the pane alone
  // is enough to make it false.
  EXPECT_FALSE(Controls(f).findBar->isVisibleTo(&f));
  EXPECT_TRUE(Highlights().isEmpty());
  Controls(f).showReceivePaneAction->trigger();
  EXPECT_FALSE(Controls(f).findBar->isVisible()) << "the bar waits for Ctrl+F";
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
