// A key filter for edits that take only certain characters: a typed character
// the edit does not take is dropped with a beep, so the technician notices at
// once rather than when the printer refuses the value.
//
// Only typed characters are judged. Keys without text (arrows, Home, F1),
// Delete, Tab, Backspace and shortcuts with Ctrl, Alt or Meta (copy, paste,
// select all) keep their usual meaning; pasted text is checked where it is
// used. Enter and Esc are keys outside the filter like any other: dropped
// with the beep, so neither presses a button or closes the dialog from
// inside the edit.
#pragma once

#include <QChar>
#include <QObject>
#include <functional>

namespace kestra::ui {

// What sounds for a dropped key: QApplication::beep unless a test put another
// in its place (nullptr: the system's again). Returns the one in force before.
using Beeper = void (*)();
Beeper SetBeeper(Beeper beeper);

class TypedKeyFilter : public QObject {
  Q_OBJECT

 public:
  TypedKeyFilter(std::function<bool(QChar)> takes, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(QChar)> takes_;
};

}  // namespace kestra::ui
