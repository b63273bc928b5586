// Help opens "Lumora.chm" beside the program through the desktop's handler.
#include "ui/common/help_launcher.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace kestra::ui {
namespace {

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST(HelpLauncher, OpensLumoraChmBesideTheProgram) {
  EXPECT_EQ(HelpFilePath(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Lumora.chm")));
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  OpenHelpFile();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls.front(), QUrl::fromLocalFile(HelpFilePath()));
}

}  // namespace
}  // namespace kestra::ui

#include "help_launcher_test.moc"
