#include "ui/terminal/receive_pane_search.h"

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "ui/terminal/chunked_text_edit.h"

namespace kestra::ui::terminal {

ReceivePaneSearch::ReceivePaneSearch(ChunkedTextEdit* pane, QObject* parent)
    : QObject(parent), pane_(pane), refreshTimer_(new QTimer(this)) {
  refreshTimer_->setSingleShot(true);
  refreshTimer_->setInterval(0);
  connect(refreshTimer_, &QTimer::timeout, this, &ReceivePaneSearch::RefreshHighlights);
  connect(pane_->document(), &QTextDocument::contentsChange, this,
          &ReceivePaneSearch::OnContentsChange);
  connect(pane_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &ReceivePaneSearch::RefreshSoon);
}

void ReceivePaneSearch::Start(const codec::ViewNeedle& needle) {
  matches_.Search(needle, TextLength(), static_cast<std::size_t>(TopOfView()), Reader());
  wholeText_.reset();
  ShowCurrent();
  RefreshSoon();  // also takes the highlights of an earlier needle away
  emit MatchesChanged();
}

void ReceivePaneSearch::Stop() {
  matches_.Clear();
  refreshTimer_->stop();
  pane_->setExtraSelections({});
  emit MatchesChanged();
}

void ReceivePaneSearch::Next() {
  matches_.StepForward();
  ShowCurrent();
  emit MatchesChanged();
}

void ReceivePaneSearch::Previous() {
  matches_.StepBack();
  ShowCurrent();
  emit MatchesChanged();
}

void ReceivePaneSearch::KeepingTheView(const std::function<void()>& change) {
  if (!matches_.CurrentStart()) {
    change();
    return;
  }
  heldTop_ = pane_->cursorForPosition(QPoint(0, 0));
  heldTopLost_ = false;
  change();
  const int top = heldTop_->position();
  heldTop_.reset();
  if (!heldTopLost_) {
    ScrollToTop(top);
  } else if (matches_.CurrentStart()) {
    ShowCurrent();
  }
}

void ReceivePaneSearch::OnContentsChange(int position, int removed, int added) {
  // The held top cursor has already moved with the change: text removed at
  // or above it took the line the view began with.
  if (heldTop_ && removed > 0 && position <= heldTop_->position()) heldTopLost_ = true;
  if (matches_.Needle().Empty()) return;
  wholeText_.reset();  // a copy of the text as it was
  matches_.Update(static_cast<std::size_t>(position), static_cast<std::size_t>(removed),
                  static_cast<std::size_t>(added), TextLength(), Reader());
  wholeText_.reset();
  RefreshSoon();
  emit MatchesChanged();
}

std::size_t ReceivePaneSearch::TextLength() const {
  // The document counts the paragraph mark that closes its last block.
  return static_cast<std::size_t>(std::max(pane_->document()->characterCount() - 1, 0));
}

std::u16string_view ReceivePaneSearch::Read(std::size_t from, std::size_t to) {
  if (from >= to) return {};
  // A cursor's selected text looks every fragment of the document up anew,
  // a quarter of a second for a full pane; the document's copy of its whole
  // text walks them in order, five times faster. So a search of the whole
  // text (which reads it a stretch of 1 Mi at a time) or of much of it reads
  // from that copy, kept until the search or update is done.
  if (wholeText_ || to - from >= (std::size_t{1} << 20) || to - from > TextLength() / 4) {
    if (!wholeText_) wholeText_ = pane_->document()->toRawText();
    return std::u16string_view(reinterpret_cast<const char16_t*>(wholeText_->utf16()),
                               static_cast<std::size_t>(wholeText_->size()))
        .substr(from, to - from);
  }
  QTextCursor cursor(pane_->document());
  cursor.setPosition(static_cast<int>(from));
  cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
  // Paragraph breaks come as U+2029, one character each, as they count in
  // the document's positions.
  readBuffer_ = cursor.selectedText();
  return {reinterpret_cast<const char16_t*>(readBuffer_.utf16()),
          static_cast<std::size_t>(readBuffer_.size())};
}

codec::ViewMatches::Reader ReceivePaneSearch::Reader() {
  return [this](std::size_t from, std::size_t to) { return Read(from, to); };
}

int ReceivePaneSearch::TopOfView() const {
  return pane_->cursorForPosition(QPoint(0, 0)).position();
}

void ReceivePaneSearch::ScrollToTop(int position) {
  // The editor's scroll bar counts lines: those of the blocks above, and
  // the line of this block that holds position.
  const QTextBlock block = pane_->document()->findBlock(position);
  if (!block.isValid()) return;
  pane_->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
  const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
  pane_->verticalScrollBar()->setValue(block.firstLineNumber() +
                                       (line.isValid() ? line.lineNumber() : 0));
}

void ReceivePaneSearch::ShowCurrent() {
  const std::optional<std::size_t> start = matches_.CurrentStart();
  if (!start) return;
  QTextCursor match(pane_->document());
  match.setPosition(static_cast<int>(*start));
  if (pane_->viewport()->rect().contains(pane_->cursorRect(match))) {
    RefreshSoon();
    return;
  }
  // The editor centres only its caret; the caret is where received text
  // goes in, so it comes back at once, and the view stays on the match.
  const QTextCursor caret = pane_->textCursor();
  pane_->setTextCursor(match);
  pane_->centerCursor();
  const int top = pane_->verticalScrollBar()->value();
  pane_->setTextCursor(caret);
  pane_->verticalScrollBar()->setValue(top);
  RefreshSoon();
}

void ReceivePaneSearch::RefreshSoon() {
  if (!matches_.Needle().Empty() || !pane_->extraSelections().isEmpty()) refreshTimer_->start();
}

void ReceivePaneSearch::RefreshHighlights() {
  QList<QTextEdit::ExtraSelection> selections;
  if (matches_.Count() > 0) {
    const QRect sight = pane_->viewport()->rect();
    const std::size_t first = static_cast<std::size_t>(TopOfView());
    const std::size_t last =
        static_cast<std::size_t>(pane_->cursorForPosition(sight.bottomRight()).position());
    // Every match that starts early enough to reach into sight.
    const std::size_t span = matches_.Needle().MaxSpan();
    const std::size_t from = first > span ? first - span : 0;
    const std::optional<std::size_t> current = matches_.CurrentStart();
    for (const codec::ViewMatch& match :
         codec::FindInStretch(from, last + 1, TextLength(), matches_.Needle(), Reader())) {
      const std::size_t start = match.start;
      const std::size_t end = match.end;
      if (end <= first) continue;
      QTextEdit::ExtraSelection selection;
      selection.cursor = QTextCursor(pane_->document());
      selection.cursor.setPosition(static_cast<int>(start));
      selection.cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
      selection.format.setBackground(start == current ? CurrentMatchColor() : MatchColor());
      selection.format.setForeground(QColor(Qt::black));
      selections.append(selection);
    }
  }
  pane_->setExtraSelections(selections);
}

}  // namespace kestra::ui::terminal
