// Takes the desktop's "open" of file URLs for as long as it lives, so that a
// test can see which file the help key opened without starting a viewer.
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace kestra::ui::testing {

class HelpCatcher : public QObject {
  Q_OBJECT

 public:
  HelpCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~HelpCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace kestra::ui::testing
