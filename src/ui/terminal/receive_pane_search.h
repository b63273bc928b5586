// Looking for text or bytes in the receive pane while it goes on receiving.
//
// The matches are kept by the Qt-free codec::ViewMatches, which hears of
// every change of the pane's document (its contentsChange: received text
// going in at the caret, the oldest text dropped, a view switch, clearing)
// and searches again only around it, so a pane of 16 Mi characters costs a
// search of its whole text once, when the text looked for changes.
//
// Matches are shown with the editor's extra selections, which colour text
// without changing the document. Only the matches in sight get one: the
// editor paints every extra selection for every line it paints, and a
// search for one byte of a full hex pane matches millions of times. They are
// made afresh after each change and each scroll, once the events of the
// moment have run (the view's layout is up to date only then).
//
// Received text goes in at the caret, so the caret never moves to a match:
// the view is scrolled to show it instead, and while a match is current,
// received text does not scroll the view away from what the user reads.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTextCursor>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "codec/view_search.h"

class QTimer;

namespace kestra::ui::terminal {

class ChunkedTextEdit;

class ReceivePaneSearch : public QObject {
  Q_OBJECT

 public:
  explicit ReceivePaneSearch(ChunkedTextEdit* pane, QObject* parent = nullptr);

  // Looks for needle from now on and shows the first match at or after the
  // top of the view (or the first of all); an empty needle looks for nothing.
  void Start(const codec::ViewNeedle& needle);
  // Looks for nothing; the highlights go.
  void Stop();

  std::size_t Count() const { return matches_.Count(); }
  std::optional<std::size_t> CurrentIndex() const { return matches_.CurrentIndex(); }
  // The next or previous match becomes current (round from the last to the
  // first and back) and comes into sight.
  void Next();
  void Previous();

  // Runs change (text received, the oldest dropped) so that, while a match
  // is current, the view stays on the text it showed; where that text went,
  // on the current match.
  void KeepingTheView(const std::function<void()>& change);

  // The highlights, for the tests.
  static QColor MatchColor() { return QColor(255, 236, 130); }
  static QColor CurrentMatchColor() { return QColor(255, 150, 40); }

 signals:
  // The count or the current match changed.
  void MatchesChanged();

 private:
  void OnContentsChange(int position, int removed, int added);
  std::size_t TextLength() const;
  std::u16string_view Read(std::size_t from, std::size_t to);
  codec::ViewMatches::Reader Reader();
  int TopOfView() const;
  void ScrollToTop(int position);
  void ShowCurrent();
  void RefreshSoon();
  void RefreshHighlights();

  ChunkedTextEdit* pane_;
  codec::ViewMatches matches_;
  // What Read returned last: a short stretch, or the whole text while one
  // search or update reads long stretches of it.
  QString readBuffer_;
  std::optional<QString> wholeText_;
  QTimer* refreshTimer_;
  // While KeepingTheView runs: the top of the view, and whether text at or
  // above it went.
  std::optional<QTextCursor> heldTop_;
  bool heldTopLost_ = false;
};

}  // namespace kestra::ui::terminal
