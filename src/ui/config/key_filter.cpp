#include "ui/config/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <utility>

namespace kestra::ui::config {

using kestra::config::KeyFilter;

namespace {

void SystemBeep() {
  QApplication::beep();
}

Beeper activeBeeper = &SystemBeep;

}  // namespace

Beeper SetBeeper(Beeper beeper) {
  return std::exchange(activeBeeper, beeper != nullptr ? beeper : &SystemBeep);
}

bool KeyPasses(KeyFilter filter, QChar typed) {
  constexpr char16_t kBackspace = 0x08;
  if (typed.unicode() == kBackspace) return true;
  const char16_t c = typed.unicode();
  const bool decimal = c >= u'0' && c <= u'9';
  switch (filter) {
    case KeyFilter::kNone:
      return true;
    case KeyFilter::kDecimal:
      return decimal;
    case KeyFilter::kHexWord:
      return decimal || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
  }
  return false;
}

EditKeyFilter::EditKeyFilter(KeyFilter filter, QObject* parent)
    : QObject(parent), filter_(filter) {}

bool EditKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    return false;
  }
  const QChar typed = key->text().front();
  // Enter, Esc and Tab belong to the dialog, not to the edit's text.
  if (typed.unicode() < 0x20 && typed.unicode() != 0x08) return false;
  if (KeyPasses(filter_, typed)) return false;
  activeBeeper();
  return true;
}

}  // namespace kestra::ui::config
