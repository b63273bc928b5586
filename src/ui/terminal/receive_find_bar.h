// The find bar above the receive pane, opened with Ctrl+F: a field,
// "上一个"/"下一个", the count ("第3个，共12个", "无匹配") and a close button.
//
// In the text view the field takes text, found in either case of ASCII
// letters; in the hex view it takes hex bytes ("1B 40" or "1b40"), and as in
// every hex field of the program a key that is no hex digit or blank is
// dropped with a beep. When the pane switches views the field's text
// switches notation with it ("<\x1B>@" becomes "1B 40" and back), so what
// the technician looks for stays the same bytes.
//
// Enter and F3 go to the next match, Shift+Enter and Shift+F3 to the
// previous one, round from the last to the first. Esc closes the bar, from
// the field or from the pane, and the highlights go with it; the focus goes
// back to where it was before Ctrl+F, usually the send page being typed.
// The bar only reads the pane (ReceivePaneSearch); the window says when
// the pane switches views and when text is received.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QToolButton;

namespace kestra::ui::terminal {

class ChunkedTextEdit;
class ReceivePaneSearch;

class ReceiveFindBar : public QWidget {
  Q_OBJECT

 public:
  // pane is the receive pane, hexView says whether it shows the hex view;
  // parent holds the pane too (Esc closes the bar from anywhere inside it).
  ReceiveFindBar(ChunkedTextEdit* pane, std::function<bool()> hexView, QWidget* parent);

  // Shows the bar (searching for what the field holds) and puts the focus
  // in the field with its text selected; again when already open.
  void Open();
  // Hides the bar and takes the highlights away.
  void Close();
  bool IsOpen() const { return open_; }
  // The next or previous match; the bar opens first if it was closed.
  void FindNext();
  void FindPrevious();
  // The pane switched views, or is about to: the field follows.
  void FollowView();
  // Runs change (text received) without taking the view off the match.
  void KeepingTheView(const std::function<void()>& change);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SearchForField();
  void ShowCount();
  void ShowNotation();

  ChunkedTextEdit* pane_;
  std::function<bool()> hexView_;
  ReceivePaneSearch* search_;
  QLineEdit* field_;             // EdFind
  QPushButton* previousButton_;  // BtFindPrev
  QPushButton* nextButton_;      // BtFindNext
  QLabel* countLabel_;           // LbFindCount
  QToolButton* closeButton_;     // BtFindClose
  QShortcut* escape_;
  QPointer<QWidget> focusBefore_;
  bool open_ = false;
  bool hexNotation_ = false;
  bool fieldReadable_ = true;
  bool lookingForSomething_ = false;
};

}  // namespace kestra::ui::terminal
