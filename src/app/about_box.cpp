#include "app/about_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "app/app_texts.h"
#include "ui/common/shared_texts.h"
#include "ui/common/translate.h"

namespace kestra::app {
namespace {

// Places a label at its design rectangle, widened (and heightened) only as
// far as its text needs.
void Place(QLabel* label, int x, int y, int width, int height) {
  const QSize text = label->fontMetrics().size(Qt::TextSingleLine, label->text());
  label->setGeometry(x, y, std::max(width, text.width() + 2), std::max(height, text.height()));
}

}  // namespace

QPixmap AboutPicture() {
  QPixmap picture(73, 17);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  // Bar widths of a made-up code, wide and narrow, as on a shipping label.
  static constexpr int kBars[] = {2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2, 1, 1, 3, 2, 1, 2,
                                  1, 3, 1, 1, 2, 1, 2, 3, 1, 1, 2, 1, 1, 2, 3, 1, 2};
  int x = 2;
  bool dark = true;
  for (const int width : kBars) {
    if (x + width > 71) break;
    if (dark) painter.fillRect(x, 1, width, 15, QColor(0x20, 0x20, 0x20));
    x += width;
    dark = !dark;
  }
  painter.fillRect(0, 13, 73, 4, QColor(0x1E, 0x5A, 0xA8));
  return picture;
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QCoreApplication::translate("App", "关于"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);

  framePanel = new QFrame(this);
  framePanel->setObjectName(QStringLiteral("Panel1"));
  // A raised inner and a lowered outer bevel read as one etched-in line.
  framePanel->setFrameShape(QFrame::Box);
  framePanel->setFrameShadow(QFrame::Sunken);
  framePanel->setGeometry(8, 8, 425, 89);

  pictureLabel = new QLabel(framePanel);
  pictureLabel->setObjectName(QStringLiteral("Image1"));
  pictureLabel->setGeometry(2, 27, 73, 17);
  pictureLabel->setPixmap(AboutPicture());

  programNameLabel = new QLabel(ui::Tr("Common", ui::texts::kProgramTitle), framePanel);
  programNameLabel->setObjectName(QStringLiteral("Version"));
  Place(programNameLabel, 81, 16, 142, 13);

  // The number is the build's own, the one --version prints.
  versionLabel = new QLabel(
      QCoreApplication::translate("App", "版本: %1").arg(QStringLiteral(KESTRA_VERSION_TEXT)),
      framePanel);
  versionLabel->setObjectName(QStringLiteral("Label1"));
  Place(versionLabel, 81, 39, 73, 13);

  copyrightLabel = new QLabel(
      QCoreApplication::translate("App", "版权所有 (C) 2026 Kestra 科技有限公司  保留所有权利"),
      framePanel);
  copyrightLabel->setObjectName(QStringLiteral("Label3"));
  Place(copyrightLabel, 6, 60, 411, 13);

  okButton = new QPushButton(ui::Tr("App", texts::kOk), this);
  okButton->setObjectName(QStringLiteral("OKButton"));
  okButton->setGeometry(170, 103, 75, 25);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(437, 135);
  // Centred on the screen, not on the main window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

}  // namespace kestra::app
