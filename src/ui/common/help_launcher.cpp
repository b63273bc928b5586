#include "ui/common/help_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QUrl>

namespace kestra::ui {

bool IsHelpKey(const QKeyEvent& key) {
  constexpr Qt::KeyboardModifiers kHeld =
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  return key.key() == Qt::Key_F1 && !(key.modifiers() & kHeld);
}

QString HelpFilePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Lumora.chm"));
}

void OpenHelpFile() {
  // The result is ignored on purpose: a missing viewer is not an error here.
  QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFilePath()));
}

}  // namespace kestra::ui
