#include "ui/terminal/chunked_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace kestra::ui::terminal {

namespace {

constexpr QChar kMarker(0x200B);  // zero-width space
constexpr QChar kParagraph(QChar::ParagraphSeparator);

// Where to end a piece that starts at start and may run to limit: just after
// the last blank in its final stretch when there is one (hex view text breaks
// between pairs), never inside a surrogate pair.
qsizetype PieceEnd(const QString& text, qsizetype start, qsizetype limit) {
  for (qsizetype i = limit; i > limit - 48 && i > start; --i) {
    if (text[i - 1] == QLatin1Char(' ')) return i;
  }
  if (limit > start + 1 && text[limit - 1].isHighSurrogate()) return limit - 1;
  return limit;
}

}  // namespace

ChunkedTextEdit::ChunkedTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

QString ChunkedTextEdit::WithSoftBreaks(const QString& text, int lineSoFar) {
  QString out;
  out.reserve(text.size() + text.size() / kPieceChars * 2 + 2);
  qsizetype line = lineSoFar;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
    if (lineEnd < 0) lineEnd = text.size();
    while (true) {
      const qsizetype room = kPieceChars - line;
      if (lineEnd - start <= room) break;
      if (room > 0) {
        const qsizetype end = PieceEnd(text, start, start + room);
        out.append(QStringView(text).mid(start, end - start));
        start = end;
      }
      out.append(kMarker);
      out.append(QLatin1Char('\n'));
      line = 0;
    }
    out.append(QStringView(text).mid(start, lineEnd - start));
    line += lineEnd - start;
    if (lineEnd < text.size()) {
      out.append(QLatin1Char('\n'));
      line = 0;
    }
    start = lineEnd + 1;
  }
  return out;
}

QString ChunkedTextEdit::WithoutSoftBreaks(QString text) {
  text.replace(QString(kMarker) + QLatin1Char('\n'), QString());
  text.replace(QString(kMarker) + kParagraph, QString());
  text.remove(kMarker);  // a marker whose break the user deleted
  return text;
}

QString ChunkedTextEdit::Text() const {
  return WithoutSoftBreaks(toPlainText());
}

void ChunkedTextEdit::SetText(const QString& text) {
  setPlainText(WithSoftBreaks(text));
}

bool ChunkedTextEdit::IsEmpty() const {
  return document()->isEmpty();
}

bool ChunkedTextEdit::DropOldest(qsizetype keepChars) {
  QTextDocument* text = document();
  const qsizetype excess = text->characterCount() - keepChars;
  if (excess <= 0) return false;
  // Through the end of the paragraph that holds the last character to drop,
  // so no line is left cut in half; paragraphs are a piece long at most, so
  // little more than asked goes.
  const QTextBlock last = text->findBlock(static_cast<int>(excess - 1));
  QTextCursor cursor(text);
  cursor.setPosition(last.position() + last.length() - (last.next().isValid() ? 0 : 1),
                     QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  return true;
}

void ChunkedTextEdit::InsertAtCaret(const QString& text) {
  QTextCursor cursor = textCursor();
  cursor.removeSelectedText();
  cursor.insertText(WithSoftBreaks(text, cursor.positionInBlock()));
  setTextCursor(cursor);
}

QMimeData* ChunkedTextEdit::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(
      WithoutSoftBreaks(textCursor().selectedText()).replace(kParagraph, QLatin1Char('\n')));
  return data;
}

void ChunkedTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source != nullptr && source->hasText()) InsertAtCaret(source->text());
}

void ChunkedTextEdit::keyPressEvent(QKeyEvent* event) {
  // Backspace right after a soft break, or Delete right before one, removes
  // the break together with the character the user meant.
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection() && !isReadOnly()) {
    const QTextBlock block = cursor.block();
    if (event->key() == Qt::Key_Backspace && cursor.positionInBlock() == 0 &&
        block.previous().isValid() && block.previous().text().endsWith(kMarker)) {
      cursor.deletePreviousChar();  // the break
      cursor.deletePreviousChar();  // the marker
      setTextCursor(cursor);
    } else if (event->key() == Qt::Key_Delete && cursor.atBlockEnd() == false &&
               block.text().mid(cursor.positionInBlock()) == QString(kMarker) &&
               block.next().isValid()) {
      cursor.deleteChar();  // the marker
      cursor.deleteChar();  // the break
      setTextCursor(cursor);
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace kestra::ui::terminal
