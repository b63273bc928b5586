#include "ui/terminal/receive_pacer.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kestra::ui::terminal {

namespace {

// Between 30 and 120 frames a second: a screen reporting an odd rate (the
// offscreen platform, a remote desktop) still gets a sensible pace.
int ScreenFrameMs() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double hz = screen != nullptr ? screen->refreshRate() : 60.0;
  if (!(hz > 0)) return 16;
  return std::clamp(static_cast<int>(std::lround(1000.0 / hz)), 8, 33);
}

}  // namespace

ReceivePacer::ReceivePacer(std::function<void(const QString&)> show,
                           std::function<void(std::size_t)> backlogChanged, QObject* parent)
    : QObject(parent),
      show_(std::move(show)),
      backlogChanged_(std::move(backlogChanged)),
      frame_(new QTimer(this)) {
  frame_->setObjectName(QStringLiteral("ReceiveFrame"));
  frame_->setInterval(ScreenFrameMs());
  connect(frame_, &QTimer::timeout, this, &ReceivePacer::ShowFrame);
}

int ReceivePacer::FrameMs() const {
  return frame_->interval();
}

void ReceivePacer::SetFrameMs(int ms) {
  frame_->setInterval(std::max(ms, 1));
}

void ReceivePacer::Append(const QString& text) {
  if (text.isEmpty()) return;
  if (shownUpTo_ > 0 && shownUpTo_ >= collected_.size() / 2) {
    collected_.remove(0, shownUpTo_);
    shownUpTo_ = 0;
  }
  collected_.append(text);
  if (!frame_->isActive()) {
    // After a quiet spell a reply shows at once; within a frame of the last
    // insert it waits for the next frame, which takes all that came meanwhile.
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= FrameMs()) {
      ShowFrame();
      return;
    }
    frame_->start();
  }
  Report();
}

void ReceivePacer::ShowAll() {
  if (Pending() > 0) ShowPiece(Pending());
  frame_->stop();
}

void ReceivePacer::Discard() {
  collected_.clear();
  shownUpTo_ = 0;
  frame_->stop();
  Report();
}

void ReceivePacer::ShowFrame() {
  // Half the frame for the pane, half for everything else the window does.
  const std::size_t ceiling =
      QAccessible::isActive()
          ? kReaderCharsPerSecond * static_cast<std::size_t>(FrameMs()) / 1000
          : std::numeric_limits<std::size_t>::max();
  ShowPiece(pace_.SliceFor(Pending(), FrameMs() / 2.0, ceiling));
  if (Pending() == 0) {
    frame_->stop();
  } else if (!frame_->isActive()) {
    frame_->start();
  }
}

void ReceivePacer::ShowPiece(std::size_t chars) {
  if (chars == 0) return;
  auto length = static_cast<qsizetype>(chars);
  // Never between the halves of a surrogate pair.
  if (shownUpTo_ + length < collected_.size() &&
      collected_.at(shownUpTo_ + length - 1).isHighSurrogate()) {
    ++length;
  }
  const QString piece = collected_.mid(shownUpTo_, length);
  shownUpTo_ += length;
  if (shownUpTo_ == collected_.size()) {
    collected_.clear();
    shownUpTo_ = 0;
  }
  QElapsedTimer took;
  took.start();
  show_(piece);
  pace_.Note(static_cast<std::size_t>(piece.size()), static_cast<double>(took.nsecsElapsed()) / 1e6);
  sinceShown_.start();
  Report();
}

void ReceivePacer::Report() {
  if (backlogChanged_) backlogChanged_(Pending());
}

}  // namespace kestra::ui::terminal
