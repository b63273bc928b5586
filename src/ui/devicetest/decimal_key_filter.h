// The key filter of the dialog's two number edits: a typed character other
// than a digit or Backspace is dropped with a beep.
//
// Only keys that type a character are judged, as the printer tool's edits
// judged the characters they received: moving the caret, Delete, Tab and the
// Ctrl shortcuts (copy, paste, select all) pass. Pasted text is not filtered;
// the edits' length limits are all that apply to it.
#pragma once

#include <QObject>

namespace kestra::devicetest {

class DecimalKeyFilter final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kestra::devicetest
