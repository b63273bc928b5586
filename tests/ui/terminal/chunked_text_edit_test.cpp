// The editor that keeps long lines in short paragraphs: whatever goes in comes
// back exactly, paragraphs stay short, and the soft breaks never reach the
// clipboard or cost the user a keystroke.
#include "ui/terminal/chunked_text_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

namespace kestra::ui::terminal {
namespace {

int LongestParagraph(const ChunkedTextEdit& editor) {
  int longest = 0;
  for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
    longest = std::max(longest, static_cast<int>(b.text().size()));
  }
  return longest;
}

QString Repeat(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ChunkedTextEdit, TextComesBackExactlyWithShortParagraphs) {
  const QString cases[] = {
      QString(),
      QStringLiteral("\n"),
      QStringLiteral("A\nB\n"),
      Repeat(QStringLiteral("4F "), 100000),  // hex view of 100 KB
      Repeat(QStringLiteral("标签"), 5000),   // no blanks at all
      Repeat(QStringLiteral("x"), 1023) + QStringLiteral("\n\n") +
          Repeat(QStringLiteral("y"), 4097),
      Repeat(QString::fromUtf8("\xF0\x9F\x98\x80"), 3000),  // surrogate pairs
  };
  for (const QString& text : cases) {
    ChunkedTextEdit editor;
    editor.SetText(text);
    EXPECT_EQ(editor.Text(), text) << text.size();
    EXPECT_LE(LongestParagraph(editor), ChunkedTextEdit::kPieceChars + 1) << text.size();
  }
}

TEST(ChunkedTextEdit, InsertsAtTheCaretKeepingParagraphsShort) {
  ChunkedTextEdit editor;
  QString expected;
  for (int i = 0; i < 500; ++i) {
    const QString chunk = Repeat(QStringLiteral("0D "), 150);  // a hex chunk of 150 bytes
    editor.InsertAtCaret(chunk);
    expected += chunk;
  }
  EXPECT_EQ(editor.Text(), expected);
  EXPECT_LE(LongestParagraph(editor), ChunkedTextEdit::kPieceChars + 1);

  // In place of a selection.
  editor.selectAll();
  editor.InsertAtCaret(QStringLiteral("new"));
  EXPECT_EQ(editor.Text(), QStringLiteral("new"));
}

TEST(ChunkedTextEdit, ClipboardAndEditingIgnoreSoftBreaks) {
  ChunkedTextEdit editor;
  const QString text = Repeat(QStringLiteral("ab"), 1500);
  editor.SetText(text);
  editor.selectAll();
  editor.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), text);
  editor.clear();
  editor.paste();
  EXPECT_EQ(editor.Text(), text);

  // Backspace at the start of the second paragraph deletes the character
  // before the soft break; Delete before a soft break the one after it.
  QTextCursor cursor(editor.document()->begin().next());
  editor.setTextCursor(cursor);
  const int offset =
      static_cast<int>(editor.document()->begin().text().size()) - 1;  // without the marker
  QTest::keyClick(&editor, Qt::Key_Backspace);
  QString expected = text;
  expected.remove(offset - 1, 1);
  EXPECT_EQ(editor.Text(), expected);

  editor.SetText(text);
  cursor = QTextCursor(editor.document()->begin());
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.movePosition(QTextCursor::PreviousCharacter);  // before the marker
  editor.setTextCursor(cursor);
  QTest::keyClick(&editor, Qt::Key_Delete);
  expected = text;
  expected.remove(offset, 1);
  EXPECT_EQ(editor.Text(), expected);
}

}  // namespace
}  // namespace kestra::ui::terminal
