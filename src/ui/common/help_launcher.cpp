#include "ui/common/help_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace kestra::ui {

QString HelpFilePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Lumora.chm"));
}

void OpenHelpFile() {
  // The result is ignored on purpose: a missing viewer is not an error here.
  QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFilePath()));
}

}  // namespace kestra::ui
