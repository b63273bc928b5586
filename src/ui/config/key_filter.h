// The key filters of the configuration edits. A word edit takes only what a
// hexadecimal word can hold, a counter edit only decimal digits; any other
// character is dropped with a beep, so the technician notices at once rather
// than when the printer refuses the value.
//
// Only typed characters are filtered. Keys without text (arrows, Delete,
// Home, F1) and shortcuts with Ctrl or Alt (copy, paste, select all) keep
// their usual meaning; pasted text is checked before an update instead.
#pragma once

#include <QChar>
#include <QObject>

#include "config/register_map.h"

namespace kestra::ui::config {

// Whether a typed character passes the filter (backspace always does).
bool KeyPasses(kestra::config::KeyFilter filter, QChar typed);

// What sounds for a dropped key: QApplication::beep unless a test put another
// in its place. Returns the one in force before.
using Beeper = void (*)();
Beeper SetBeeper(Beeper beeper);

// Installed on an edit: drops and beeps what KeyPasses refuses.
class EditKeyFilter : public QObject {
  Q_OBJECT

 public:
  EditKeyFilter(kestra::config::KeyFilter filter, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  kestra::config::KeyFilter filter_;
};

}  // namespace kestra::ui::config
