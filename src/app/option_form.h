// The options form: the interface language and "打开端口时进行检验",
// which presets the port dialog's "测试是否连接成功" whenever no link is
// open. "选项..." in the Tools menu shows it modally over the main window
// (app/user_settings_keeper.h); OK keeps what it shows in the user's
// settings, Cancel forgets it. The windows are built in their language when
// the program starts, so a language chosen here applies at the next start,
// and the form says so under the list.
#pragma once

#include <QDialog>

#include "app/user_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kestra::app {

class TOptionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOptionForm(QWidget* parent = nullptr);

  // Shows the settings' language and link-test choice in the controls.
  void ShowChoices(const UserSettings& settings);
  // Puts the controls' choices into settings; the rest stays as it is.
  void TakeChoices(UserSettings& settings) const;

  QLabel* Label1 = nullptr;        // "语言"
  QComboBox* ComboBox1 = nullptr;  // the languages, in InterfaceLanguage's order
  QLabel* languageNote = nullptr;  // LbLanguageNote: applies at the next start
  QCheckBox* CheckBox1 = nullptr;  // "打开端口时进行检验"
  QPushButton* okButton = nullptr;      // BtOk
  QPushButton* cancelButton = nullptr;  // BtCancel
};

}  // namespace kestra::app
