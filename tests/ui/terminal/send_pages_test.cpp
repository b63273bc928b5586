// The send pages driven through the real window: moves with their enables and
// refusals, the hex toggle and its guard, control characters, page files.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "terminal_fixture.h"
#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal::testing {
namespace {

using ui::testing::PromptKind;

// Caption expected on every message these page tests see; each recorded prompt call is compared
// against it.
const QString kTitle = QString::fromUtf8(texts::kWindowTitle);

// Reads the whole file as raw bytes. A file that cannot be opened yields the marker "<missing>",
// so a failed save shows up as a mismatch rather than as an empty file.
std::string FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll().toStdString();
}

// Writes the bytes with no text conversion, so control bytes such as CR reach the file unchanged.
// A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
void WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class SendPagesTest : public TerminalTest {};

// A fresh window shows page 1 of 20 in text view with an empty editor, and only the forward moves
// are enabled.
TEST_F(SendPagesTest, StartsOnPageOneOfTwenty) {
  TMainForm& f = MakeForm();
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("第( 1 )页  共( 20 )页"));
  EXPECT_FALSE(Controls(f).previousPageAction->isEnabled());
  EXPECT_FALSE(Controls(f).previousPageTool->isEnabled());
  EXPECT_TRUE(Controls(f).nextPageAction->isEnabled());
  EXPECT_TRUE(Controls(f).nextPageTool->isEnabled());
  EXPECT_FALSE(Controls(f).sendHexViewCheck->isChecked());
  EXPECT_TRUE(Controls(f).sendEditor->toPlainText().isEmpty());
}

// Each of the 20 pages keeps its own text. "first" typed on page 1 must be back after 19 moves
// forward and 19 back, and the moves raise no prompt.
TEST_F(SendPagesTest, MovesKeepEachPageAndTheEnablesAtBothEnds) {
  TMainForm& f = MakeForm();
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("first"));
  Controls(f).nextPageTool->trigger();
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("第( 2 )页  共( 20 )页"));
  EXPECT_TRUE(Controls(f).sendEditor->toPlainText().isEmpty());
  EXPECT_TRUE(Controls(f).previousPageAction->isEnabled());
  EXPECT_TRUE(Controls(f).previousPageTool->isEnabled());

  // From page 2, eighteen more moves (i = 2..19) reach page 20. The action and the tool button are
  // mixed to show that both drive the same move.
  for (int i = 2; i < 20; ++i) Controls(f).nextPageAction->trigger();
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("第( 20 )页  共( 20 )页"));
  EXPECT_FALSE(Controls(f).nextPageAction->isEnabled());
  EXPECT_FALSE(Controls(f).nextPageTool->isEnabled());
  EXPECT_TRUE(Controls(f).previousPageTool->isEnabled());

  // Nineteen moves back (i = 19..1) take the window from page 20 to page 1.
  for (int i = 19; i > 0; --i) Controls(f).previousPageTool->trigger();
  EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("第( 1 )页  共( 20 )页"));
  EXPECT_EQ(Controls(f).sendEditor->toPlainText(), QStringLiteral("first"));
  EXPECT_FALSE(Controls(f).previousPageAction->isEnabled());
  EXPECT_TRUE(Controls(f).nextPageAction->isEnabled());
  EXPECT_TRUE(prompter.Calls().empty());
}

// One text refused on a page move in hex view, with the message it must bring up.
struct RefusalCase {
  const char* typed;
  const char* message;
};

TEST_F(SendPagesTest, HexViewRefusesMovesOverBadHexAndKeepsTheFileName) {
  // "123" holds a group of three digits and "4G" a non-hex character, and each maps to its own
  // message.
  const RefusalCase cases[] = {{"123", texts::kMoveGroupTooLong}, {"4G", texts::kMoveIllegal}};
  TMainForm& f = MakeForm();
  Controls(f).sendHexViewCheck->setChecked(true);
  Controls(f).nextPageAction->trigger();  // page 2: both directions can move
  // Save once so that the page has a file name to keep.
  SetSendText("41 ");
  // Filter index 1 keeps the name as chosen, so PageFileName is exactly this path.
  prompter.ChooseFile(Path("kept"), 1);
  Controls(f).savePageAction->trigger();
  // Drops the save's recorded calls so that only the refusals are counted.
  prompter.ClearCalls();
  for (const RefusalCase& c : cases) {
    SetSendText(c.typed);
    Controls(f).nextPageAction->trigger();
    Controls(f).previousPageAction->trigger();
    // Both the forward and the backward move must be refused, with one message each.
    ASSERT_EQ(prompter.Calls().size(), 2u) << c.typed;
    for (const auto& call : prompter.Calls()) {
      EXPECT_EQ(call.caption, kTitle);
      EXPECT_EQ(call.text, QString::fromUtf8(c.message));
    }
    // CurrentPage counts from zero, so 1 is the page the label shows as 2.
    EXPECT_EQ(f.Pages().CurrentPage, 1);
    EXPECT_EQ(Controls(f).pageNumberLabel->text(), QStringLiteral("第( 2 )页  共( 20 )页"));
    // The refused text stays in the editor untouched, and the saved name survives, unlike after a
    // move that succeeds (see PageMoveForgetsTheFileName).
    EXPECT_EQ(SendText(), c.typed);
    EXPECT_EQ(f.Pages().PageFileName, Path("kept").toStdString());
    prompter.ClearCalls();
  }
}

// Hex text leaves and returns as typed, even the incomplete "41 4". Unticking hex on another page
// then converts page 1's stored hex when that page is shown again.
TEST_F(SendPagesTest, HexTextComesBackAsTypedOrConverted) {
  TMainForm& f = MakeForm();
  Controls(f).sendHexViewCheck->setChecked(true);
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("41 4"));
  Controls(f).nextPageAction->trigger();
  Controls(f).previousPageAction->trigger();
  // The page returns exactly as typed and is not reformatted as "41 04 ".
  EXPECT_EQ(SendText(), "41 4");

  Controls(f).nextPageAction->trigger();
  Controls(f).sendHexViewCheck->setChecked(false);  // empty page 2: nothing to convert
  Controls(f).previousPageAction->trigger();
  // Page 1's hex is converted on the way back. "41" becomes 'A' and the lone "4" is read as byte
  // 0x04, which text view shows as the escape <\x04>.
  EXPECT_EQ(SendText(), "A<\\x04>");
}

// A conversion that fails must not flip the check box. The user is answered with a message, the
// box stays ticked and the text is left as it was, for both a mouse click and setChecked.
TEST_F(SendPagesTest, ToggleGuardStopsTheSecondConversion) {
  TMainForm& f = MakeForm();
  Controls(f).sendHexViewCheck->setChecked(true);
  SetSendText("123");
  // Unticking by mouse over "123", a three-digit group, is refused with the group-too-long text.
  QTest::mouseClick(Controls(f).sendHexViewCheck, Qt::LeftButton);
  ASSERT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(texts::kToggleGroupTooLong)});
  EXPECT_EQ(prompter.Calls().at(0).caption, kTitle);
  EXPECT_TRUE(Controls(f).sendHexViewCheck->isChecked());
  EXPECT_EQ(SendText(), "123");
  // After one refused click the guard counter reads 2, and the test holds the code to that value.
  EXPECT_EQ(f.Pages().HexToggleGuard, 2);

  prompter.ClearCalls();
  SetSendText("GG");
  Controls(f).sendHexViewCheck->setChecked(false);
  // "GG" is refused with the illegal-character text instead, and setChecked(false) is undone the
  // same way as the click.
  EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(texts::kToggleIllegal)});
  EXPECT_TRUE(Controls(f).sendHexViewCheck->isChecked());
  EXPECT_EQ(SendText(), "GG");

  // A good text converts both ways, the caret ending at the end.
  SetSendText("02 4c");
  Controls(f).sendHexViewCheck->setChecked(false);
  // Lower-case hex is accepted. 0x02 has no printable form and shows as <\x02>, while 0x4C is 'L'.
  EXPECT_EQ(SendText(), "<\\x02>L");
  // After the conversion the caret sits at the very end of the converted text.
  EXPECT_EQ(Controls(f).sendEditor->textCursor().position(),
            Controls(f).sendEditor->toPlainText().size());
  Controls(f).sendHexViewCheck->setChecked(true);
  // The text converts back to upper-case pairs, each followed by a space, so "02 4c" returns as
  // "02 4C ".
  EXPECT_EQ(SendText(), "02 4C ");
}

// Unticking with nothing to convert succeeds silently: the box ends unticked, the editor stays
// empty and no prompt appears.
TEST_F(SendPagesTest, UntickingOverAnEmptyEditorConvertsNothing) {
  TMainForm& f = MakeForm();
  Controls(f).sendHexViewCheck->setChecked(true);
  Controls(f).sendEditor->clear();
  Controls(f).sendHexViewCheck->setChecked(false);
  EXPECT_FALSE(Controls(f).sendHexViewCheck->isChecked());
  EXPECT_TRUE(Controls(f).sendEditor->toPlainText().isEmpty());
  EXPECT_TRUE(prompter.Calls().empty());
}

// The control-character buttons and menu items first replace the selected "x", then insert at the
// caret, in whichever view the editor is in.
TEST_F(SendPagesTest, ControlCharactersReplaceTheSelectionInBothViews) {
  TMainForm& f = MakeForm();
  QTest::keyClicks(Controls(f).sendEditor, QStringLiteral("AxB"));
  QTextCursor cursor = Controls(f).sendEditor->textCursor();
  // Selects only the "x" (positions 1 to 2), so STX replaces it and "A" and "B" stay.
  cursor.setPosition(1);
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  Controls(f).sendEditor->setTextCursor(cursor);
  QTest::mouseClick(Controls(f).stxButton, Qt::LeftButton);
  EXPECT_EQ(SendText(), "A<\\x02>B");
  // Each insertion leaves the caret after it, so SOH and CR follow STX in that order, still before
  // "B".
  Controls(f).insertSohAction->trigger();
  Controls(f).insertCrAction->trigger();
  EXPECT_EQ(SendText(), "A<\\x02><\\x01><\\x0D>B");

  Controls(f).sendEditor->clear();
  Controls(f).sendHexViewCheck->setChecked(true);
  QTest::mouseClick(Controls(f).sohButton, Qt::LeftButton);
  QTest::mouseClick(Controls(f).stxButton, Qt::LeftButton);
  QTest::mouseClick(Controls(f).crButton, Qt::LeftButton);
  // In hex view each control character goes in as its pair plus a space.
  EXPECT_EQ(SendText(), "01 02 0D ");
  EXPECT_TRUE(prompter.Calls().empty());
}

// Save writes the page's bytes, not its escapes, so "<\x02>L<\x0D>" becomes exactly three bytes.
TEST_F(SendPagesTest, SaveAndOpenRoundTripTheThreeBytes) {
  TMainForm& f = MakeForm();
  SetSendText("<\\x02>L<\\x0D>");
  prompter.ChooseFile(Path("Label"), 0);  // first filter: lower case + ".txt"
  Controls(f).savePageTool->trigger();
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].kind, PromptKind::SaveFile);
  EXPECT_EQ(prompter.Calls()[0].request.filter, QString::fromUtf8(texts::kFileFilter));
  // The file holds 0x02, 'L' and CR, and nothing more.
  EXPECT_EQ(FileBytes(Path("label.txt")), "\x02L\r");

  // Save again: same file, no dialog.
  SetSendText("v");
  // A second Save reuses PageFileName. The call count stays at one and the file is overwritten
  // with "v".
  Controls(f).savePageAction->trigger();
  EXPECT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(FileBytes(Path("label.txt")), "v");

  // Open in hex view: three pairs, each with its space. Open does not make
  // Save write to the opened file: PageFileName is the saved one still.
  WriteFile(Path("three.bin"), "\x02L\r");
  Controls(f).sendHexViewCheck->setChecked(true);
  prompter.ChooseFile(Path("three.bin"), 1);
  Controls(f).openPageTool->trigger();
  // Three bytes in hex view give three pairs, each with its trailing space.
  EXPECT_EQ(SendText(), "02 4C 0D ");
  EXPECT_EQ(f.Pages().PageFileName, Path("label.txt").toStdString());
}

// Save as asks through the dialog every time and clears PageFileName even after it succeeds, so a
// later Save has to ask again.
TEST_F(SendPagesTest, SaveAsAsksEachTimeAndForgetsTheName) {
  TMainForm& f = MakeForm();
  SetSendText("");
  prompter.ChooseFile(Path("Empty.BIN"), 1);  // second filter: the name as chosen
  Controls(f).savePageAsAction->trigger();
  // An empty page writes an empty file, and under filter 1 the name keeps its case, ".BIN".
  EXPECT_EQ(FileBytes(Path("Empty.BIN")), "");
  EXPECT_TRUE(f.Pages().PageFileName.empty());

  // Save after Save as still asks; a cancelled dialog writes nothing.
  prompter.CancelFileDialog();
  Controls(f).savePageAction->trigger();
  // Exactly two calls are recorded: the Save as dialog and the cancelled Save dialog, with no
  // message after the cancel.
  EXPECT_EQ(prompter.Calls().size(), 2u);
}

// Bad hex is refused before any dialog opens. Save and Save as each name themselves in the
// group-too-long text, but they share one illegal-character text.
TEST_F(SendPagesTest, SaveRefusesBadHexWithItsOwnWords) {
  TMainForm& f = MakeForm();
  Controls(f).sendHexViewCheck->setChecked(true);
  SetSendText("123");
  Controls(f).savePageAction->trigger();
  Controls(f).savePageAsAction->trigger();
  SetSendText("4X");
  Controls(f).savePageAction->trigger();
  Controls(f).savePageAsAction->trigger();
  const QStringList expected = {
      QString::fromUtf8(texts::kSaveGroupTooLong), QString::fromUtf8(texts::kSaveAsGroupTooLong),
      QString::fromUtf8(texts::kSaveIllegal), QString::fromUtf8(texts::kSaveIllegal)};
  EXPECT_EQ(prompter.Texts(), expected);
  // All four calls are messages, so no file dialog was opened.
  for (const auto& call : prompter.Calls()) EXPECT_EQ(call.kind, PromptKind::Message);
}

// A successful page move clears PageFileName even when the window returns to the same page, so the
// next Save asks for a name again and writes "a" to b.txt.
TEST_F(SendPagesTest, PageMoveForgetsTheFileName) {
  TMainForm& f = MakeForm();
  SetSendText("a");
  prompter.ChooseFile(Path("a.txt"), 0);
  Controls(f).savePageAction->trigger();
  Controls(f).nextPageAction->trigger();
  Controls(f).previousPageAction->trigger();
  EXPECT_TRUE(f.Pages().PageFileName.empty());
  prompter.ChooseFile(Path("b.txt"), 0);
  Controls(f).savePageAction->trigger();
  EXPECT_EQ(FileBytes(Path("b.txt")), "a");
}

// Saving into a folder that does not exist gives one message that names the path and carries the
// reason text the system reports.
TEST_F(SendPagesTest, FileProblemsAreReportedWithNameAndReason) {
  TMainForm& f = MakeForm();
  SetSendText("a");
  const QString blocked = Path("no-such-folder/page.bin");
  prompter.ChooseFile(blocked, 1);
  Controls(f).savePageAction->trigger();
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_EQ(prompter.Calls().back().caption, kTitle);
  EXPECT_TRUE(prompter.Texts()[0].contains(blocked));
  EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral("No such file or directory")));
  // The chosen name is kept, as a successful Save would keep it.
  EXPECT_EQ(f.Pages().PageFileName, blocked.toStdString());

  // A folder exists but cannot be read as a file.
  prompter.ChooseFile(folder.path(), 1);
  // A directory cannot be read as a file. The message names it, and the editor keeps "a".
  Controls(f).openPageAction->trigger();
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_TRUE(prompter.Texts()[1].contains(folder.path()));
  EXPECT_EQ(SendText(), "a");
}

// Cut and copy are enabled only while text is selected. The enables are refreshed on the clock
// tick, so TickClock runs before each check.
TEST_F(SendPagesTest, ClipboardItemsFollowTheSelection) {
  TMainForm& f = MakeForm();
  SetSendText("abc");
  Controls(f).TickClock();
  EXPECT_FALSE(Controls(f).cutAction->isEnabled());
  EXPECT_FALSE(Controls(f).copyAction->isEnabled());
  Controls(f).sendEditor->selectAll();
  Controls(f).TickClock();
  EXPECT_TRUE(Controls(f).cutAction->isEnabled());
  EXPECT_TRUE(Controls(f).copyAction->isEnabled());
  Controls(f).cutAction->trigger();
  EXPECT_EQ(SendText(), "");
  Controls(f).TickClock();
  // Paste is enabled once the cut has put "abc" on the clipboard.
  EXPECT_TRUE(Controls(f).pasteAction->isEnabled());
  Controls(f).pasteAction->trigger();
  EXPECT_EQ(SendText(), "abc");
}

}  // namespace
}  // namespace kestra::ui::terminal::testing
