// An up-down control attached to an edit: two small arrow buttons beside it
// that step the number the edit shows within a range, as the copy count of the
// test label is set. The edit stays an ordinary edit: the user may type any
// count, or none, and the buttons start from what it shows.
//
// A step reads the edit's number first (the position stays where it was when
// the edit holds no number within the range), moves it by one without
// wrapping and writes it back as plain digits, without thousands separators.
// The Up and Down keys in the edit step as the buttons do.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kestra::ui::devicetest {

class UpDownControl final : public QWidget {
  Q_OBJECT

 public:
  // Sits right of buddy, as tall as it.
  UpDownControl(QLineEdit* buddy, int minimum, int maximum, int position, QWidget* parent);

  int Position() const { return position_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

  void Step(int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int minimum_;
  int maximum_;
  int position_;
};

}  // namespace kestra::ui::devicetest
