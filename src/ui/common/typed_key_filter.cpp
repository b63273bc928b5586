/*
 * TypedKeyFilter, installed as an event filter, passes on every key press that KeepsItsMeaning. It
 * swallows typed text that fails the takes_ predicate and then calls activeBeeper, which SetBeeper
 * swaps.
 */
#include "ui/common/typed_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace kestra::ui {
namespace {

void SystemBeep() {
  QApplication::beep();
}

Beeper activeBeeper = &SystemBeep;

bool KeepsItsMeaning(const QKeyEvent& key) {
  if (key.text().isEmpty()) return true;
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
  switch (key.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
      return true;
    default:
      return false;
  }
}

}  // namespace

Beeper SetBeeper(Beeper beeper) {
  // Passing nullptr restores SystemBeep, so activeBeeper is never null when eventFilter calls it.
  return std::exchange(activeBeeper, beeper != nullptr ? beeper : &SystemBeep);
}

TypedKeyFilter::TypedKeyFilter(std::function<bool(QChar)> takes, QObject* parent)
    : QObject(parent), takes_(std::move(takes)) {}

bool TypedKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  if (KeepsItsMeaning(key)) return false;
  const QString text = key.text();
  // Enter and Esc (text below 0x20) are never taken.
  if (text.front().unicode() >= 0x20 && std::all_of(text.begin(), text.end(), takes_)) {
    return false;
  }
  activeBeeper();
  return true;
}

}  // namespace kestra::ui
