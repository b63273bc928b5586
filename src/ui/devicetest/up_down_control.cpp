/*
 * Puts a column of two arrow buttons beside a line edit and keeps a clamped position that each
 * step first matches to the edit's text. The constructor places the buttons from the buddy's
 * geometry at that moment, so the buddy must already be placed. Button clicks and the buddy's Up
 * and Down keys both go through Step.
 */
#include "ui/devicetest/up_down_control.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace kestra::ui::devicetest {

namespace {

constexpr int kWidth = 16;

// Auto-repeat keeps stepping while a button is held, and NoFocus leaves the keyboard focus in the
// edit.
QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

UpDownControl::UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position,
                             QWidget* parent)
    : QWidget(parent),
      buddy_(buddy),
      up_(ArrowButton(Qt::UpArrow, this)),
      down_(ArrowButton(Qt::DownArrow, this)),
      minimum_(minimum),
      maximum_(maximum),
      position_(std::clamp(position, minimum, maximum)) {
  // Geometry is in parent coordinates, so the control lines up only when it shares the buddy's
  // parent; it starts one pixel past the edit's right edge.
  const QRect edit = buddy->geometry();
  setGeometry(edit.right() + 1, edit.top(), kWidth, edit.height());
  const int half = edit.height() / 2;
  up_->setGeometry(0, 0, kWidth, half);
  // The down button takes the remainder, so an odd height loses no pixel: height 21 gives 10 for
  // up and 11 for down.
  down_->setGeometry(0, half, kWidth, edit.height() - half);
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  buddy->installEventFilter(this);
}

void UpDownControl::Step(int delta) {
  bool isNumber = false;
  const int shown = buddy_->text().toInt(&isNumber);
  // With range 1..99 and position 5, an edit showing "40" moves the position to 40 first, while
  // "abc" or "150" leaves it at 5.
  if (isNumber && shown >= minimum_ && shown <= maximum_) position_ = shown;
  // At 99, Up leaves 99.
  position_ = std::clamp(position_ + delta, minimum_, maximum_);
  buddy_->setText(QString::number(position_));
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      // Returning true consumes the key, so the edit never sees it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kestra::ui::devicetest
