#include "app/option_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kestra::app {

TOptionForm::TOptionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionForm"));
  setWindowTitle(QStringLiteral("选项"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);

  Label1 = new QLabel(QStringLiteral("语言"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(56, 40);
  Label1->adjustSize();

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({QStringLiteral("简体中文"), QStringLiteral("英文")});
  ComboBox1->setCurrentIndex(0);
  ComboBox1->move(96, 32);
  ComboBox1->resize(145, ComboBox1->sizeHint().height());

  CheckBox1 = new QCheckBox(QStringLiteral("打开端口时进行检验"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(false);
  CheckBox1->move(64, 80);
  CheckBox1->adjustSize();

  resize(400, 300);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

}  // namespace kestra::app
