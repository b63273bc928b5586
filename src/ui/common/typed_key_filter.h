// A key filter for edits that take only certain characters: a typed character
// the edit does not take is dropped with a beep, so the technician notices at
// once rather than when the printer refuses the value.
//
// Only typed characters are judged. Keys without text (arrows, Home, F1),
// Delete, Tab, Backspace and shortcuts with Ctrl, Alt or Meta (copy, paste,
// select all) keep their usual meaning; pasted text is checked where it is
// used. Enter and Esc either go on to the dialog or, in a dialog where they
// must not press a button from inside the edit, are dropped with the beep.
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
  enum class ControlKeys { kToDialog, kDropped };

  TypedKeyFilter(std::function<bool(QChar)> takes, ControlKeys controlKeys, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(QChar)> takes_;
  ControlKeys controlKeys_;
};

}  // namespace kestra::ui
