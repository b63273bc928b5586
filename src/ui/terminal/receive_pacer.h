// Shows what the receive worker hands over in the receive pane at the
// screen's pace.
//
// Every change of the pane's text costs its layout, the find bar's search
// around it and, with a screen reader attached, an accessibility event that
// carries the inserted text to the reader on the window's thread. A printer
// sending flat out (USB, network) hands over batch after batch; inserted one
// by one they would keep the window's thread busy for good and a click
// would wait seconds. So received text is collected here and goes into the
// pane once a frame, one insert per frame, as much as the frame's budget
// allows (ReceivePace); the rest of the frame is left to input and paint.
// Text arriving after a quiet spell is shown at once, so a reply appears
// as soon as it did before.
//
// Nothing is dropped here. What is collected and not yet shown is the
// backlog (link/display_backlog.h): past kBacklogLimit characters the
// receive worker stops reading until the pane caught up, and the line holds
// the bytes. Whatever must see the pane whole (saving, the view switch, the
// find bar, the drain before an exchange) shows the backlog first.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

#include "ui/terminal/receive_pace.h"

class QTimer;

namespace kestra::ui::terminal {

class ReceivePacer : public QObject {
  Q_OBJECT

 public:
  // About four seconds of a 921600-baud line in the hex view (three
  // characters a byte), so a real line's pace never meets it, even across a
  // stall of the window; a flood flat out meets it within a fraction of a
  // second and is then held at the pane's pace.
  static constexpr std::size_t kBacklogLimit = std::size_t{1} << 20;
  // While a screen reader (any accessibility client) is attached, the pane
  // takes at most this many characters a second. Qt tells the reader of
  // every change with the text it carries, and of the pane's trimming with
  // as many characters as went; a reader takes these in turn with the
  // user's own clicks and keys, so a flood it cannot follow delays what the
  // user does through it by seconds. A mebi-character a second is eleven
  // times a 921600-baud line in the text view and nearly four times it in
  // the hex view (three characters a byte).
  static constexpr std::size_t kReaderCharsPerSecond = std::size_t{1} << 20;

  // show puts a piece of received text into the pane; backlogChanged hears
  // how many characters wait to be shown after every change of that count.
  ReceivePacer(std::function<void(const QString&)> show,
               std::function<void(std::size_t)> backlogChanged, QObject* parent = nullptr);

  // Received text, to be shown after everything before it.
  void Append(const QString& text);
  // Shows everything collected, now, in one insert.
  void ShowAll();
  // Forgets everything collected (the pane is being cleared).
  void Discard();
  std::size_t Pending() const { return static_cast<std::size_t>(collected_.size() - shownUpTo_); }

  // The frame: the screen's refresh interval unless set.
  int FrameMs() const;
  void SetFrameMs(int ms);

 private:
  void ShowFrame();
  void ShowPiece(std::size_t chars);
  void Report();

  std::function<void(const QString&)> show_;
  std::function<void(std::size_t)> backlogChanged_;
  QTimer* frame_;
  QElapsedTimer sinceShown_;
  ReceivePace pace_;
  // Collected text and how much of it is shown already; the shown part is
  // cut off once it is most of it, so appending stays cheap.
  QString collected_;
  qsizetype shownUpTo_ = 0;
};

}  // namespace kestra::ui::terminal
