// Help opens "Lumora.chm" beside the program through the desktop's handler.
#include "ui/common/help_launcher.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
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

// F1 is help in every window that has it only when no other modifier key is
// held (Ctrl+F1 inserts SOH in the main window); a key-pad flag does not count.
TEST(HelpLauncher, F1AloneIsTheHelpKey) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool help;
  };
  const Case cases[] = {
      {Qt::Key_F1, Qt::NoModifier, true},
      {Qt::Key_F1, Qt::KeypadModifier, true},
      {Qt::Key_F1, Qt::ShiftModifier, false},
      {Qt::Key_F1, Qt::ControlModifier, false},
      {Qt::Key_F1, Qt::AltModifier, false},
      {Qt::Key_F1, Qt::MetaModifier, false},
      {Qt::Key_F2, Qt::NoModifier, false},
      {Qt::Key_Help, Qt::NoModifier, false},
  };
  for (const Case& c : cases) {
    const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(IsHelpKey(key), c.help) << c.key << " " << c.modifiers.toInt();
  }
}

}  // namespace
}  // namespace kestra::ui

#include "help_launcher_test.moc"
