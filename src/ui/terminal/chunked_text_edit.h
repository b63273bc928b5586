// The editor of the send pages and of the receive pane.
//
// A plain-text editor lays out a paragraph as a whole: a megabyte of hex view
// text (which has no line breaks at all) or of binary replies is one paragraph
// of millions of characters, and every change to it costs seconds. So this
// editor keeps long lines in pieces: after at most kPieceChars characters it
// ends the piece with a soft break, a zero-width space followed by a paragraph
// break. On screen a soft break looks like an ordinary wrap of the long line;
// Text() and the clipboard drop every soft break, so what the user typed or
// received comes back exactly. The marker is a character code page 936
// cannot hold, so no text of ours ever contains it for another reason.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace kestra::ui::terminal {

class ChunkedTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kPieceChars = 1024;

  explicit ChunkedTextEdit(QWidget* parent = nullptr);

  // The text without soft breaks; line breaks as '\n'.
  QString Text() const;
  // Replaces the whole text.
  void SetText(const QString& text);
  // Puts text in place of the selection, or at the caret, keeping pieces short.
  void InsertAtCaret(const QString& text);
  bool IsEmpty() const;
  // Removes whole paragraphs from the start until at most keepChars
  // characters of the document remain; false when it already held no more.
  bool DropOldest(qsizetype keepChars);

  // text with a soft break wherever a line runs longer than a piece, given
  // that the caret's line already holds lineSoFar characters.
  static QString WithSoftBreaks(const QString& text, int lineSoFar = 0);
  static QString WithoutSoftBreaks(QString text);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kestra::ui::terminal
