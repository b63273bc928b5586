/*
 * Drops, with a beep, each key press that would type a character other than a digit or Backspace.
 * Events that are not key presses, and keys that type nothing, pass on untouched.
 */
#include "ui/devicetest/decimal_key_filter.h"

#include <QApplication>
#include <QKeyEvent>

namespace kestra::devicetest {
namespace {

bool TypesACharacter(const QKeyEvent& key) {
  if (key.text().isEmpty()) return false;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      return true;
  }
}

bool Passes(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Backspace) return true;
  const QString text = key.text();
  return text.size() == 1 && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9');
}

}  // namespace

bool DecimalKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // Returning false lets the key through. For example, Ctrl+V passes because it types nothing, and
  // '7' passes as a digit. 'a' types a character that fails the check, so it is consumed after the
  // beep.
  if (!TypesACharacter(key) || Passes(key)) return false;
  QApplication::beep();
  return true;
}

}  // namespace kestra::devicetest
