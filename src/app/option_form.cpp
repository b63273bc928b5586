#include "app/option_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "app/app_texts.h"
#include "ui/common/translate.h"

namespace kestra::app {
namespace {

constexpr int kFormWidth = 400;
constexpr int kFormHeight = 300;
// The buttons share the bottom right corner, as in the program's other dialogs.
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 16;
// The language list's left edge; its note lines up under it.
constexpr int kListLeft = 96;

}  // namespace

TOptionForm::TOptionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionForm"));
  setWindowTitle(QCoreApplication::translate("App", "选项"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);

  Label1 = new QLabel(QCoreApplication::translate("App", "语言"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->adjustSize();
  // At its design place; a longer word (English) ends 4 pixels before the
  // list instead of running under it.
  Label1->move(std::min(56, kListLeft - 4 - Label1->width()), 40);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // In the order of InterfaceLanguage.
  ComboBox1->addItems(
      {QCoreApplication::translate("App", "简体中文"), QCoreApplication::translate("App", "英文")});
  ComboBox1->setCurrentIndex(0);
  ComboBox1->move(kListLeft, 32);
  ComboBox1->resize(145, ComboBox1->sizeHint().height());

  languageNote = new QLabel(ui::Tr("App", texts::kLanguageAppliesAtNextStart), this);
  languageNote->setObjectName(QStringLiteral("LbLanguageNote"));
  // Between the list and the check box, in the gap the design leaves there.
  languageNote->move(kListLeft, 60);
  languageNote->adjustSize();

  CheckBox1 = new QCheckBox(QCoreApplication::translate("App", "打开端口时进行检验"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // As designed; ShowChoices puts the user's choice (checked by default) in.
  CheckBox1->setChecked(false);
  CheckBox1->move(64, 80);
  CheckBox1->adjustSize();

  const int buttonsTop = kFormHeight - kMargin - kButtonHeight;
  okButton = new QPushButton(ui::Tr("App", texts::kOk), this);
  okButton->setObjectName(QStringLiteral("BtOk"));
  okButton->setGeometry(kFormWidth - kMargin - 2 * kButtonWidth - 12, buttonsTop, kButtonWidth,
                        kButtonHeight);
  okButton->setDefault(true);
  // Enter means OK even after Cancel had the focus.
  okButton->setAutoDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  cancelButton = new QPushButton(ui::Tr("App", texts::kCancel), this);
  cancelButton->setObjectName(QStringLiteral("BtCancel"));
  cancelButton->setGeometry(kFormWidth - kMargin - kButtonWidth, buttonsTop, kButtonWidth,
                            kButtonHeight);
  cancelButton->setAutoDefault(false);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(kFormWidth, kFormHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TOptionForm::ShowChoices(const UserSettings& settings) {
  ComboBox1->setCurrentIndex(static_cast<int>(settings.language));
  CheckBox1->setChecked(settings.linkTestOnOpen);
}

void TOptionForm::TakeChoices(UserSettings& settings) const {
  settings.language = ComboBox1->currentIndex() == static_cast<int>(InterfaceLanguage::kEnglish)
                          ? InterfaceLanguage::kEnglish
                          : InterfaceLanguage::kChinese;
  settings.linkTestOnOpen = CheckBox1->isChecked();
}

}  // namespace kestra::app
