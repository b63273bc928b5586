#include "app/about_box.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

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
  setWindowTitle(QStringLiteral("关于"));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // A raised inner and a lowered outer bevel read as one etched-in line.
  Panel1->setFrameShape(QFrame::Box);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setGeometry(8, 8, 425, 89);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(2, 27, 73, 17);
  Image1->setPixmap(AboutPicture());

  Version = new QLabel(QStringLiteral("Kestra条码打印机调测软件"), Panel1);
  Version->setObjectName(QStringLiteral("Version"));
  Place(Version, 81, 16, 142, 13);

  Label1 = new QLabel(QStringLiteral("版本: 3.27"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Place(Label1, 81, 39, 73, 13);

  Copyright =
      new QLabel(QStringLiteral("版权所有 (C) 2026 Kestra 科技有限公司  保留所有权利"), Panel1);
  Copyright->setObjectName(QStringLiteral("Label3"));
  Place(Copyright, 6, 60, 411, 13);

  OKButton = new QPushButton(QStringLiteral("确定"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(170, 103, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(437, 135);
  // Centred on the screen, not on the main window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

}  // namespace kestra::app
